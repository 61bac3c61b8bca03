// The program's platform over SDL.
#include "platform/sdl/SdlApp.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace quorvel::platform {

bool SdlApp::OpenWindow(const WindowSettings& settings, std::string* error) {
    if (!window_.Open(settings, error)) return false;
    engine::Platform::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    return true;
}

bool SdlApp::StartDrawing(bool testContextLoss, std::string* error) {
    if (!renderer_.Init(error, window_.IsGles())) return false;
    window_.Show();
#if defined(__ANDROID__)
    const bool contextMayBeLost = true;
    (void)testContextLoss;
#else
    const bool contextMayBeLost = testContextLoss;
#endif
    renderer_.SetFreePixelsAfterUpload(!contextMayBeLost);
    renderer_.SetRectangleShow(window_.RectangleShow());
    return true;
}

void SdlApp::OpenSound() {
    std::string error;
    if (mixer_.Open(&error))
        engine::Audio::SetDevice(&mixer_);
    else
        engine::Log::Info("No sound device: " + error);
}

bool SdlApp::RecoverContext(std::string* error) {
    renderer_.ForgetLostContext();
    if (!window_.RecreateContext(error) || !renderer_.Init(error, window_.IsGles())) return false;
    renderer_.SetRectangleShow(window_.RectangleShow());
    return true;
}

void SdlApp::ShowSystemPointer(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

double SdlApp::Seconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

int SdlApp::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GL_GetCurrentWindow() ? SDL_GetWindowDisplayIndex(SDL_GL_GetCurrentWindow()) : 0;
    return SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
}

bool SdlApp::PresentWaitsForDisplay() const { return SDL_GL_GetSwapInterval() != 0; }

int SdlApp::End(int status) {
#if !defined(__SANITIZE_ADDRESS__)
    mixer_.SetPaused(true);  // silence, not half a block, as the process goes
    std::fflush(nullptr);
    std::_Exit(status);
#endif
    engine::Audio::SetDevice(nullptr);
    mixer_.Close();
    renderer_.Shutdown();
    window_.Close();
    return status;
}

}  // namespace quorvel::platform
