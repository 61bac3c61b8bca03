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
        Frame();
        return stick != nullptr;
    }
    void Frame() {
        Input::EndFrame();
        SDL_JoystickUpdate();
        window.PollEvents();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? SDL_PRESSED : SDL_RELEASED);
        Frame();
    }
    platform::SdlWindow window;
    int device = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadEventsTest, ButtonsAndStickBecomeKeysAndUnpluggingLetsGo) {
    if (!PlugIn()) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::PadA));
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::PadA));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::PadStart));
    Button(SDL_CONTROLLER_BUTTON_START, false);

    // The stick counts once pushed past half way, and lets go near the middle.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Right));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 12000);  // between: still held
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Right));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Right));

    // Held down when the pad goes away: released.
    Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::GetKey(Key::PadB));
    SDL_JoystickClose(stick);
    stick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::PadB));
}

}  // namespace
}  // namespace quorvel::test
