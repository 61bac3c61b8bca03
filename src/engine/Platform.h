// What the game may ask of the device: mobile or not, the data folder, the screen, opening a link.
#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace quorvel::engine {

class Platform {
public:
    static bool IsMobile();
    static void SetMobile(bool mobile);
    // The per-user folder where progress and downloaded levels live.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Opens a link in the system browser; logs when the platform cannot.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // The desktop window's full-screen switch; a phone has none (Settings then shows no such row).
    static bool HasFullscreenSwitch();
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    static void SetFullscreenSwitch(std::function<bool()> get, std::function<void(bool)> set);
    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();
};

class Screen {
public:
    static int Width();
    static int Height();
    // The display's dots per inch; 0 when it does not say.
    static float Dpi();
    // Pixels per logical pixel, the unit of minimum sizes (a finger's 48, a readable 12): the DPI over 160 on
    // a phone and over 96 on a desktop, in quarter steps as desktops scale, never below 1 (a coarse or
    // unknown display keeps one pixel each) nor above 4 (a DPI that high is a fault of the display's report).
    static float LogicalScale();
    // Safe area in pixels: x, y (bottom-left origin), width, height.
    static glm::vec4 SafeArea();
    static void Set(int width, int height, float dpi = 96.f);
    static void SetSafeArea(glm::vec4 area);
    // The unsafe bands along each edge in pixels (a notch, a gesture bar), kept as the screen changes size;
    // a later SetSafeArea replaces them, and these replace a fixed area.
    static void SetSafeInsets(float top, float right, float bottom, float left);
};

}  // namespace quorvel::engine
