// The desktop window: SDL video, a GL 3.3 core context, and the events that become engine input.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace quorvel::platform {

struct WindowSettings {
    std::string title = "quorvel";
    int width = 540, height = 1170;  // window units (high-DPI screens get more pixels); 0 x 0: fit the display
    bool fullscreen = false;
    bool vsync = true;
    bool gles = false;  // GLES 3.0 only, the phones' context, instead of desktop GL 3.3 first
    bool gamepads = false;  // read gamepads (plugged in now or later)
    bool landscape = false;  // the shape of a window fitted to the display: the editor's
    std::optional<WindowPlacement> remembered;  // the last run's window, used where it still fits a display
    float dpi = 0;  // the display's dots per inch as the game takes them (--dpi); 0: what the display reports
    std::string appId;  // the window's class (X11) and app id (Wayland): the desktop entry's name
    // Opened hidden, with its GL context, until Show: the game compiles its shaders first, so that the window
    // appears with a frame to draw instead of standing empty while they compile.
    bool showLater = false;
};

// What happened to the window since the last poll.
struct WindowEvents {
    bool quit = false;       // closed by the player or the system
    bool resized = false;    // drawable size changed (engine::Screen already follows it)
    bool lostFocus = false;  // focus went away or the window was minimised, this poll
    bool hidden = false;     // minimised or hidden now
    bool background = false;  // the system sent the app to the background this poll (phones: home, a call)
    bool foreground = false;  // and brought it back this poll
    bool exposed = false;     // shown again or uncovered: what was on screen must be drawn anew
    bool contextLost = false;  // the GL context and everything in it are gone: make a new one and rebuild
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with SDL's reason when there is no display or no GL 3.3 (or GLES 3.0) context; with
    // settings.gles, when there is no GLES 3.0 context.
    bool Open(const WindowSettings& settings, std::string* error);
    // Shows a window opened with showLater (nothing otherwise).
    void Show();
    void Close();
    // A new GL context of the same kind in place of the current one, which is destroyed (a phone loses its
    // context in the background; --test-context-loss does it on purpose). Every GPU object is gone with it.
    bool RecreateContext(std::string* error);
    // Called as SDL queues the app's going away (to the background, or ending), on the thread that queues it
    // (a phone's UI thread, or the game's own), before SDL may block the loop. onGameThread says which.
    void SetGoingAwayWatch(std::function<void(bool onGameThread)> watch);

    // Feeds this frame's keys, pointer (pixels, origin bottom-left; a finger acts as mouse button 0),
    // scroll and typed text into engine::Input, and keeps engine::Screen at the drawable size.
    WindowEvents PollEvents();
    // Sleeps until an event arrives or ms milliseconds pass (the event stays for PollEvents).
    void WaitForEvent(int ms);
    void Present();
    // Shows rectangles of the back buffer (pixels, origin bottom-left) and leaves it as it is, where the
    // window system can (GLX with GLX_MESA_copy_sub_buffer: an X11 desktop on Mesa); null elsewhere.
    std::function<void(int x, int y, int width, int height)> RectangleShow() const;
    // A new window size in screen units (not while full screen); engine::Screen follows at once.
    void SetSize(int width, int height);
    // F11, Alt+Enter and the Settings switch; the window's own size and place come back when it ends.
    void SetFullscreen(bool on);
    bool Fullscreen() const;
    // What the next run opens with.
    WindowPlacement Placement() const;
    // The icon docks and task bars show: width x height RGBA pixels, rows top first.
    void SetIcon(int width, int height, const unsigned char* rgba);

    int PixelWidth() const { return pixelW_; }
    int PixelHeight() const { return pixelH_; }
    bool IsGles() const { return gles_; }

private:
    static int WatchEvents(void* self, SDL_Event* event);
    std::function<void(bool)> goingAway_;
    int swapInterval_ = 0;
    bool watching_ = false;
    unsigned long gameThread_ = 0;
    void UpdateSize();
    void KeepNormalRect();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int pixelW_ = 0, pixelH_ = 0;  // drawable pixels
    int windowW_ = 0, windowH_ = 0;  // window units (mouse coordinates)
    float dpi_ = 0;      // given instead of the display's, or 0
    int leastSide_ = 0;  // the minimum size set for the display's DPI, in window units
    bool gles_ = false;
    bool hidden_ = false;
    WindowRect normal_;  // the size and place while neither maximised nor full screen
    bool videoStarted_ = false;
    // Gamepads, opened as they are plugged in: the d-pad and left stick arrive as the arrow keys, the face,
    // start and back buttons as the engine's pad keys.
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);
    void StickAxis(int axis, int value);
    std::vector<_SDL_GameController*> pads_;
    int stickX_ = 0, stickY_ = 0;  // -1, 0 or 1: where the left stick is pushed
    bool padsStarted_ = false;
};

}  // namespace quorvel::platform
