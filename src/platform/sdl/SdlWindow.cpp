// SDL window, GL context and event translation into engine::Input and engine::Screen.
#include "platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
// A phone has GLES 3 itself and no loader; everywhere else libepoxy finds the functions.
#if defined(__ANDROID__) || defined(QUORVEL_GLES3_HEADERS)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstring>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace quorvel::platform {
namespace {

using engine::Key;

bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_w: key = Key::W; return true;
        case SDLK_a: key = Key::A; return true;
        case SDLK_s: key = Key::S; return true;
        case SDLK_d: key = Key::D; return true;
        case SDLK_e: key = Key::E; return true;
        case SDLK_r: key = Key::R; return true;
        case SDLK_z: key = Key::Z; return true;
        case SDLK_x: key = Key::X; return true;
        case SDLK_UP: key = Key::Up; return true;
        case SDLK_DOWN: key = Key::Down; return true;
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        // A phone's back button is Escape everywhere: back on menus, pause in play, close a panel.
        case SDLK_ESCAPE: case SDLK_AC_BACK: key = Key::Escape; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_RETURN: case SDLK_KP_ENTER: key = Key::Return; return true;
        case SDLK_BACKSPACE: key = Key::Backspace; return true;
        case SDLK_TAB: key = Key::Tab; return true;
        case SDLK_DELETE: key = Key::Delete; return true;
        case SDLK_F1: key = Key::F1; return true;
        case SDLK_F2: key = Key::F2; return true;
        case SDLK_F3: key = Key::F3; return true;
        case SDLK_F12: key = Key::F12; return true;
        case SDLK_y: key = Key::Y; return true;
        case SDLK_h: key = Key::H; return true;
        case SDLK_LCTRL: case SDLK_RCTRL: key = Key::Control; return true;
        default: return false;
    }
}

bool MapPadButton(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: key = Key::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = Key::Down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_A: key = Key::PadA; return true;
        case SDL_CONTROLLER_BUTTON_B: key = Key::PadB; return true;
        case SDL_CONTROLLER_BUTTON_X: key = Key::PadX; return true;
        case SDL_CONTROLLER_BUTTON_Y: key = Key::PadY; return true;
        case SDL_CONTROLLER_BUTTON_START: key = Key::PadStart; return true;
        case SDL_CONTROLLER_BUTTON_BACK: key = Key::PadBack; return true;
        default: return false;
    }
}

bool TryContext(SDL_Window* window, int profile, int major, int minor, void** context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    *context = SDL_GL_CreateContext(window);
    return *context != nullptr;
}

// A button released in the same poll as it was pressed is held for one frame first, so that a quick click
// still reaches code that asks whether the button is held.
struct PendingRelease {
    bool mouse0 = false;
};
PendingRelease pending;

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowSettings& settings, std::string* error) {
    // The window's class is what docks match to the desktop entry (its StartupWMClass); SDL reads it from the
    // environment when video starts. A class the user set stays.
    if (!settings.appId.empty()) {
        SDL_SetHint(SDL_HINT_APP_NAME, settings.appId.c_str());
        for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"})
            if (!SDL_getenv(name)) SDL_setenv(name, settings.appId.c_str(), 0);
    }
    // The game pauses itself when it goes to the background; the screen saver may run meanwhile.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Fingers are read as touches below; SDL's own mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button comes to the game as SDLK_AC_BACK instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drawing nowhere; a player would see nothing, so say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev")) &&
        !(asked && *asked)) {
        *error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.showLater) flags |= SDL_WINDOW_HIDDEN;
    // A size that was not asked for fits the display: the last run's window where it still fits one,
    // else the default shape within the first display's usable area (no panel or title bar off screen).
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = settings.width, h = settings.height;
    if (w <= 0 || h <= 0) {
        std::vector<WindowRect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r{};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        if (displays.empty()) displays.push_back({0, 0, 1280, 720});
        const std::optional<WindowRect> kept =
            settings.remembered ? FitToDisplays(settings.remembered->normal, displays) : std::nullopt;
        const WindowRect r = kept ? *kept : DefaultWindowRect(displays.front(), settings.landscape);
        x = r.x, y = r.y, w = r.width, h = r.height;
        if (kept && settings.remembered->maximized) flags |= SDL_WINDOW_MAXIMIZED;
        if (kept && settings.remembered->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    normal_ = {x, y, w, h};
    dpi_ = settings.dpi;
    leastSide_ = 0;
    window_ = SDL_CreateWindow(settings.title.c_str(), x, y, w, h, flags);
    if (!window_) {
        *error = SDL_GetError();
        Close();
        return false;
    }
    // Desktop GL 3.3 core first; GLES 3.0 serves the same shaders where that is all the driver has.
    // Asked for GLES, only GLES: a desktop context would hide faults of the phones' graphics path.
    if (settings.gles) {
        if (!TryContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, &context_)) {
            *error = std::string("no GLES 3.0 context: ") + SDL_GetError();
            Close();
            return false;
        }
        gles_ = true;
    } else if (!TryContext(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, &context_)) {
        if (TryContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, &context_)) {
            gles_ = true;
        } else {
            *error = std::string("no OpenGL 3.3 or GLES 3.0 context: ") + SDL_GetError();
            Close();
            return false;
        }
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Which graphics path is in use, so a run's log shows whether it tested the phones' one.
    if (const auto* version = glGetString(GL_VERSION))
        engine::Log::Info(std::string("Drawing with ") + reinterpret_cast<const char*>(version));
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    swapInterval_ = SDL_GL_GetSwapInterval();
    UpdateSize();
    KeepNormalRect();
    // Gamepads are optional: without the subsystem the game still plays by keyboard and pointer. Started
    // once the window stands, and left running for the process (see Close).
    if (settings.gamepads) {
        padsStarted_ = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (padsStarted_)
            for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenPad(i);
    }
    return true;
}

void SdlWindow::Show() {
    if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)) return;
    SDL_ShowWindow(window_);
    // Full screen or maximised takes its size as it is shown.
    UpdateSize();
}

bool SdlWindow::RecreateContext(std::string* error) {
    if (!window_) {
        *error = "no window";
        return false;
    }
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    const bool made = gles_ ? TryContext(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0, &context_)
                            : TryContext(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, &context_);
    if (!made || SDL_GL_MakeCurrent(window_, context_) != 0) {
        *error = std::string("no new GL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(swapInterval_);
    return true;
}

void SdlWindow::SetGoingAwayWatch(std::function<void(bool onGameThread)> watch) {
    goingAway_ = std::move(watch);
    gameThread_ = SDL_ThreadID();
    if (goingAway_ && !watching_) SDL_AddEventWatch(WatchEvents, this);
    if (!goingAway_ && watching_) SDL_DelEventWatch(WatchEvents, this);
    watching_ = bool(goingAway_);
}

int SdlWindow::WatchEvents(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    const Uint32 type = event->type;
    if ((type == SDL_APP_WILLENTERBACKGROUND || type == SDL_APP_TERMINATING) && window->goingAway_)
        window->goingAway_(SDL_ThreadID() == window->gameThread_);
    return 1;
}

void SdlWindow::Close() {
    SetGoingAwayWatch(nullptr);
    // The subsystem itself stays up: stopping and starting it with each window made a later window's video
    // start fail now and then.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    padsStarted_ = false;
    gles_ = false;
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

void SdlWindow::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;  // already open
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void SdlWindow::ClosePad(int instanceId) {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == instanceId) {
            SDL_GameControllerClose(pads_[i]);
            pads_.erase(pads_.begin() + long(i));
            // A pad pulled out while a direction was held must not leave it held.
            engine::Input::ReleaseAll();
            stickX_ = stickY_ = 0;
            return;
        }
}

void SdlWindow::StickAxis(int axis, int value) {
    // Pushed past half way counts; it lets go below a quarter, so a stick resting near the middle never flickers.
    constexpr int kPush = 16000, kRelease = 8000;
    int& state = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    int next = state;
    if (value > kPush) next = 1;
    else if (value < -kPush) next = -1;
    else if (value > -kRelease && value < kRelease) next = 0;
    if (next == state) return;
    const Key negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Left : Key::Up;  // stick y grows downward
    const Key positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Right : Key::Down;
    if (state != 0) engine::Input::SetKey(state < 0 ? negative : positive, false);
    if (next != 0) {
        engine::Input::SetKey(next < 0 ? negative : positive, true);
        engine::Input::SetInUse(engine::InputKind::gamepad);
    }
    state = next;
}

void SdlWindow::SetSize(int width, int height) {
    if (!window_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_SetWindowSize(window_, width, height);
    UpdateSize();
}

void SdlWindow::SetFullscreen(bool on) {
    if (!window_ || on == Fullscreen()) return;
    if (on) KeepNormalRect();
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

bool SdlWindow::Fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::KeepNormalRect() {
    if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    WindowRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    // An X11 window manager places a new window's frame, title bar included, where it is asked to: the place
    // kept is the frame's, or every run would open a title bar lower.
    int top = 0, left = 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !std::strcmp(driver, "x11") && SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0)
        r.x -= left, r.y -= top;
    if (r.width > 0 && r.height > 0) normal_ = r;
}

WindowPlacement SdlWindow::Placement() const {
    WindowPlacement p;
    p.normal = normal_;
    if (window_) {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        p.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    }
    return p;
}

void SdlWindow::SetIcon(int width, int height, const unsigned char* rgba) {
    if (!window_ || !rgba || width <= 0 || height <= 0) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlWindow::UpdateSize() {
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (pixelW_ <= 0 || pixelH_ <= 0) return;  // minimised: keep the last real size
    const int display = SDL_GetWindowDisplayIndex(window_);
    float dpi = dpi_;
    float ddpi = 0;
    if (!(dpi > 0) && display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) dpi = ddpi;
    engine::Screen::Set(pixelW_, pixelH_, dpi);
    // The canvases scale with the window's pixels, so a window small for its display's density would draw text
    // too small to read: the least size follows the DPI (and moves with the window to another display).
    SDL_Rect usable{};
    const int room = display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 ? std::min(usable.w, usable.h) : 0;
    const int least = MinimumWindowSide(engine::Screen::LogicalScale(), float(pixelW_) / float(std::max(1, windowW_)), room);
    if (least == leastSide_) return;
    leastSide_ = least;
    SDL_SetWindowMinimumSize(window_, least, least);  // a smaller window grows to it
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (pixelW_ > 0 && pixelH_ > 0) engine::Screen::Set(pixelW_, pixelH_, dpi);
}

void SdlWindow::WaitForEvent(int ms) {
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

WindowEvents SdlWindow::PollEvents() {
    WindowEvents out;
    out.hidden = hidden_;
    if (!window_) {
        out.quit = true;
        return out;
    }
    using engine::Input;
    if (pending.mouse0) {
        Input::SetMouseButton(0, false);
        pending.mouse0 = false;
    }
    // Window units to drawable pixels, with y turned so that the origin is the bottom-left corner.
    const float sx = windowW_ > 0 ? float(pixelW_) / float(windowW_) : 1.f;
    const float sy = windowH_ > 0 ? float(pixelH_) / float(windowH_) : 1.f;
    auto toPixels = [&](float x, float y) { return glm::vec2(x * sx, float(pixelH_) - y * sy); };
    std::vector<engine::Touch> touches;
    for (int i = 0; i < Input::TouchCount(); ++i) touches.push_back(Input::GetTouch(i));
    bool touchesChanged = false;
    bool mouse0DownThisPoll = false;

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            // The phone's life cycle (SDL sends these on Android and iOS): the "will" and "did" pair of each
            // comes together, so either one counts.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                out.background = true;
                hidden_ = true;
                Input::ReleaseAll();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                out.foreground = true;
                hidden_ = false;
                break;
            case SDL_APP_TERMINATING: out.quit = true; break;
            // SDL's word that the GL context could not be kept (a phone coming back from the background).
            case SDL_RENDER_DEVICE_RESET: out.contextLost = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSize();
                        KeepNormalRect();
                        out.resized = true;
                        break;
                    case SDL_WINDOWEVENT_MOVED: KeepNormalRect(); break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        out.lostFocus = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.lostFocus = true;
                        // Keys held while focus leaves would otherwise stay down forever.
                        Input::ReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        hidden_ = false;
                        out.exposed = true;
                        UpdateSize();
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // F11 and Alt+Enter switch full screen, as desktop programs do; that Enter presses nothing.
                const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                      (e.key.keysym.mod & KMOD_ALT);
                if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                        SetFullscreen(!Fullscreen());
                        out.resized = true;
                    }
                    break;
                }
                Key key;
                if (!e.key.repeat && MapKey(e.key.keysym.sym, key)) Input::SetKey(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT: Input::AddText(e.text.text); break;
            case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key key;
                if (MapPadButton(e.cbutton.button, key)) Input::SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
                if (e.type == SDL_CONTROLLERBUTTONDOWN) Input::SetInUse(engine::InputKind::gamepad);  // the d-pad too
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    StickAxis(e.caxis.axis, e.caxis.value);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::SetMousePosition(toPixels(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                              : e.button.button == SDL_BUTTON_MIDDLE                        ? 2
                                                                                            : -1;
                if (b < 0) break;
                Input::SetMousePosition(toPixels(float(e.button.x), float(e.button.y)));
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down) Input::SetInUse(engine::InputKind::keys);  // a desktop mouse: the keyboard's wording
                if (b == 0 && down) mouse0DownThisPoll = true;
                if (b == 0 && !down && mouse0DownThisPoll)
                    pending.mouse0 = true;
                else
                    Input::SetMouseButton(b, down);
                break;
            }
            case SDL_MOUSEWHEEL: Input::AddScroll(e.wheel.preciseY); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const glm::vec2 at(e.tfinger.x * float(pixelW_), (1.f - e.tfinger.y) * float(pixelH_));
                const int id = int(e.tfinger.fingerId);
                auto it = std::find_if(touches.begin(), touches.end(), [&](const engine::Touch& t) { return t.fingerId == id; });
                const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                                 : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                          : engine::TouchPhase::Moved;
                if (it == touches.end()) {
                    touches.push_back({id, at, phase});
                    it = touches.end() - 1;
                } else {
                    it->position = at;
                    it->phase = phase;
                }
                touchesChanged = true;
                // The first finger is the pointer: a finger acts as mouse button 0.
                if (it == touches.begin()) {
                    Input::SetMousePosition(at);
                    if (phase == engine::TouchPhase::Began) {
                        mouse0DownThisPoll = true;
                        Input::SetMouseButton(0, true);
                    } else if (phase == engine::TouchPhase::Ended) {
                        if (mouse0DownThisPoll)
                            pending.mouse0 = true;
                        else
                            Input::SetMouseButton(0, false);
                    }
                }
                break;
            }
            default: break;
        }
    }
    if (touchesChanged) Input::SetTouches(std::move(touches));
    out.hidden = hidden_;
    return out;
}

void SdlWindow::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::function<void(int, int, int, int)> SdlWindow::RectangleShow() const {
#if defined(__linux__) && !defined(__ANDROID__)
    // GLX's own calls, found through SDL, so that no X11 or GLX header is needed: a GLES context (EGL) or
    // Wayland has no current GLX display, and then there is nothing to offer.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window_ || gles_ || !driver || std::strcmp(driver, "x11") != 0) return nullptr;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void*, int);
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!display || !drawable || !extensions || !copy) return nullptr;
    void* x = display();
    const unsigned long target = drawable();
    const char* names = x ? extensions(x, 0) : nullptr;
    if (!target || !names || !std::strstr(names, "GLX_MESA_copy_sub_buffer")) return nullptr;
    return [copy, x, target](int left, int bottom, int width, int height) { copy(x, target, left, bottom, width, height); };
#else
    return nullptr;
#endif
}

}  // namespace quorvel::platform
