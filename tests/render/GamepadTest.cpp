// A gamepad plugged in while the window is open: its d-pad, stick and buttons reach the engine as keys,
// and pulling it out lets go of whatever it held.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "platform/sdl/SdlWindow.h"

namespace quorvel::test {
namespace {

using engine::Input;
using engine::Key;

class GamepadEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        platform::WindowSettings settings;
        settings.width = 300, settings.height = 300;
        settings.gamepads = true;
        // SDL drops pad input while no window of the program has the focus, and other tests' windows on the
        // same virtual display take it when they open: this window takes the pad's input regardless.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (!window.Open(settings, &error)) GTEST_SKIP() << "no display: " << error;
        window.PollEvents();
        Input::Reset();
    }
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        window.Close();
    }
    // A virtual pad of the standard layout, plugged in now.
    bool PlugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) return false;
        stick = SDL_JoystickOpen(device);
        if (!stick) return false;
        // The window opens the pad when SDL reports it, which a loaded machine may do some frames later.
        return Until([&] { return SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(stick)) != nullptr; });
    }
    // Frames until the condition holds, a bounded number of them (counted, not timed).
    template <class Condition>
    bool Until(Condition condition) {
        for (int i = 0; i < 200; ++i) {
            Frame();
            if (condition()) return true;
        }
        return false;
    }
    void Frame() {
        Input::EndFrame();
        SDL_JoystickUpdate();
        window.PollEvents();
    }
    // Sets the button and runs frames until the engine sees the key follow; the last frame is the change's.
    void Button(SDL_GameControllerButton b, Key key, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? SDL_PRESSED : SDL_RELEASED);
        Until([&] { return Input::GetKey(key) == down; });
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value, Key key, bool held) {
        SDL_JoystickSetVirtualAxis(stick, axis, value);
        Until([&] { return Input::GetKey(key) == held; });
    }
    platform::SdlWindow window;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadEventsTest, ButtonsAndStickBecomeKeysAndUnpluggingLetsGo) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    Button(SDL_CONTROLLER_BUTTON_A, Key::PadA, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::PadA));
    Button(SDL_CONTROLLER_BUTTON_A, Key::PadA, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::PadA));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, false);
    Button(SDL_CONTROLLER_BUTTON_START, Key::PadStart, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::PadStart));
    Button(SDL_CONTROLLER_BUTTON_START, Key::PadStart, false);

    // The stick counts once pushed past half way, and lets go near the middle.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, Key::Right, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 12000);  // between: still held
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(Input::GetKey(Key::Right));
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0, Key::Right, false);
    EXPECT_FALSE(Input::GetKey(Key::Right));

    // Held down when the pad goes away: released.
    Button(SDL_CONTROLLER_BUTTON_B, Key::PadB, true);
    EXPECT_TRUE(Input::GetKey(Key::PadB));
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    EXPECT_TRUE(Until([] { return !Input::GetKey(Key::PadB); })) << "the pad's button stays held after unplugging";
}

}  // namespace
}  // namespace quorvel::test
