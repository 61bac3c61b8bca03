// Keyboard, pointer and touch input of the current frame; filled by the platform or by a test script.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace quorvel::engine {

enum class Key {
    W, A, S, D, E, R, Z, X, Up, Down, Left, Right, Escape, Space, Return, Backspace, Tab, Delete,
    F1, F2, F3, F12, Y, Control, H,
    // Gamepad buttons (the d-pad arrives as the arrow keys).
    PadA, PadB, PadX, PadY, PadStart, PadBack,
    Count
};

// What the player steers with now: the screens word their advice for it ("Tap here", "press E", "press B").
// Keys covers the desktop's keyboard and mouse alike.
enum class InputKind { touch, keys, gamepad };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};  // pixels, origin at the bottom-left corner of the screen
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Held now / went down this frame / went up this frame.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();

    // Pointer in pixels with the origin at the bottom-left corner (the world's y grows upward too).
    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);
    // Text typed this frame (UTF-8), for text fields.
    static const std::string& TextTyped();

    // The input in use: the last kind the player touched (a pad key counts as the gamepad, any other key as
    // the keys, a finger as touch); before any, touch on a mobile device and the keys elsewhere.
    static InputKind InUse();
    // For what the key and touch setters cannot tell apart: a gamepad's d-pad and stick arrive as the arrow
    // keys, a desktop mouse as button 0, a phone build starts on touch.
    static void SetInUse(InputKind kind);

    // Platform / test side. Edges set here last until EndFrame.
    static void SetKey(Key key, bool down);
    static void SetMousePosition(glm::vec2 pixels);
    static void SetMouseButton(int button, bool down);
    static void AddScroll(float amount);
    static void SetTouches(std::vector<Touch> touches);
    static void AddText(const std::string& utf8);
    static void ReleaseAll();
    static void EndFrame();
    static void Reset();
};

}  // namespace quorvel::engine
