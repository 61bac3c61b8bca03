// Device facts with desktop defaults; the app and tests set what differs.
#include "engine/Platform.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace quorvel::engine {
namespace {
bool mobile = false;
bool quit = false;
std::string dataPath = ".";
std::function<bool(const std::string&)> urlOpener;
std::function<bool()> fullscreenGet;
std::function<void(bool)> fullscreenSet;
int screenW = 540, screenH = 1170;
float screenDpi = 96.f;
bool customSafeArea = false;
glm::vec4 safeArea{0, 0, 540, 1170};
bool safeInsets = false;
glm::vec4 insets{0, 0, 0, 0};  // top, right, bottom, left
}  // namespace

bool Platform::IsMobile() { return mobile; }
void Platform::SetMobile(bool m) { mobile = m; }
const std::string& Platform::PersistentDataPath() { return dataPath; }
void Platform::SetPersistentDataPath(std::string path) { dataPath = std::move(path); }
void Platform::OpenURL(const std::string& url) {
    if (!urlOpener || !urlOpener(url)) Log::Warning("Cannot open link: " + url);
}
void Platform::SetUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener = std::move(opener); }
bool Platform::HasFullscreenSwitch() { return fullscreenGet && fullscreenSet; }
bool Platform::Fullscreen() { return fullscreenGet && fullscreenGet(); }
void Platform::SetFullscreen(bool on) {
    if (fullscreenSet) fullscreenSet(on);
}
void Platform::SetFullscreenSwitch(std::function<bool()> get, std::function<void(bool)> set) {
    fullscreenGet = std::move(get);
    fullscreenSet = std::move(set);
}
void Platform::Quit() { quit = true; }
bool Platform::QuitRequested() { return quit; }
void Platform::ClearQuit() { quit = false; }

int Screen::Width() { return screenW; }
int Screen::Height() { return screenH; }
float Screen::Dpi() { return screenDpi; }
float Screen::LogicalScale() {
    if (!(screenDpi > 0.f)) return 1.f;
    const float perLogical = screenDpi / (mobile ? 160.f : 96.f);
    return std::clamp(std::round(perLogical * 4.f) / 4.f, 1.f, 4.f);
}
glm::vec4 Screen::SafeArea() {
    if (safeInsets) {
        const float w = std::max(1.f, float(screenW) - insets.y - insets.w);
        const float h = std::max(1.f, float(screenH) - insets.x - insets.z);
        return {std::min(insets.w, float(screenW) - 1.f), std::min(insets.z, float(screenH) - 1.f), w, h};
    }
    return customSafeArea ? safeArea : glm::vec4(0, 0, static_cast<float>(screenW), static_cast<float>(screenH));
}
void Screen::Set(int width, int height, float dpi) {
    screenW = width > 0 ? width : 1;
    screenH = height > 0 ? height : 1;
    screenDpi = dpi;
}
void Screen::SetSafeArea(glm::vec4 area) {
    customSafeArea = true;
    safeInsets = false;
    safeArea = area;
}
void Screen::SetSafeInsets(float top, float right, float bottom, float left) {
    safeInsets = true;
    insets = {std::max(0.f, top), std::max(0.f, right), std::max(0.f, bottom), std::max(0.f, left)};
}

}  // namespace quorvel::engine
