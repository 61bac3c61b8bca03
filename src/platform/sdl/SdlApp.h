// What the program asks of the system, over SDL: the window with its GL context, the renderer, the sound
// device, the system's pointer and links, the clock and the display's pace, and the end of the run.
#pragma once

// SDL's Java activity starts a phone's game at SDL_main: SDL's header renames the program's main to it.
#include <SDL2/SDL_main.h>

#include <string>

#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlWindow.h"

namespace quorvel::platform {

class SdlApp {
public:
    SdlApp() = default;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // The window, with its GL context; hidden until StartDrawing when settings.showLater. False with the
    // reason when there is no display or no context.
    bool OpenWindow(const WindowSettings& settings, std::string* error);
    // Compiles the renderer's shaders, then shows the window. A picture the GPU holds is not kept twice unless
    // the context can be lost (a phone's can; testContextLoss loses it on purpose), since then every texture
    // is uploaded again from what it keeps.
    bool StartDrawing(bool testContextLoss, std::string* error);
    // The sound device becomes the engine's; without one the game plays silent (Settings says so).
    void OpenSound();

    SdlWindow& Window() { return window_; }
    GlRenderer& Renderer() { return renderer_; }

    // After the context was lost: a new one, and the renderer rebuilds everything as it draws.
    bool RecoverContext(std::string* error);
    // The system's own mouse pointer, shown or hidden.
    static void ShowSystemPointer(bool visible);
    // A steady clock in seconds, for frame times.
    static double Seconds();
    // The refresh rate of the window's display (0 when it does not say), and whether presenting waits for it.
    int RefreshRate() const;
    bool PresentWaitsForDisplay() const;

    // Ends the run once the game has closed its store. Without the sanitizer what is left (the sound device,
    // the GL context, the window, the heap) is the system's to take back at once: closing them in order waits
    // some 50 ms for the audio thread and the driver after the player has left, so the process ends here with
    // the status. The sanitizer build closes them in order, so that its checks see it, and returns the status.
    int End(int status);

private:
    SdlWindow window_;
    GlRenderer renderer_;
    MixerAudio mixer_;
};

}  // namespace quorvel::platform
