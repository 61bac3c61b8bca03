// Input state with per-frame edges.
#include "engine/Input.h"

#include <array>
#include <optional>

#include "engine/Platform.h"

namespace quorvel::engine {
namespace {
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kButtons = 3;
struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kButtons> mouseHeld{}, mouseDown{}, mouseUp{};
    glm::vec2 mouse{0};
    float scroll = 0;
    std::vector<Touch> touches;
    std::string text;
    std::optional<InputKind> inUse;
};
State s;
int K(Key k) { return static_cast<int>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }
bool IsPadKey(Key k) { return k >= Key::PadA && k <= Key::PadBack; }
}  // namespace

// The range test comes first because Key::Count is also the array size, so it would index one past
// the end.
bool Input::GetKey(Key key) { return key < Key::Count && s.held[K(key)]; }
bool Input::GetKeyDown(Key key) { return key < Key::Count && s.down[K(key)]; }
bool Input::GetKeyUp(Key key) { return key < Key::Count && s.up[K(key)]; }
bool Input::AnyKeyDown() {
    for (bool d : s.down)
        if (d) return true;
    return false;
}
glm::vec2 Input::MousePosition() { return s.mouse; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && s.mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && s.mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && s.mouseUp[b]; }
float Input::MouseScrollDelta() { return s.scroll; }
int Input::TouchCount() { return static_cast<int>(s.touches.size()); }
Touch Input::GetTouch(int i) {
    // A bad index gives a default Touch, whose phase is Began, so loop up to TouchCount rather
    // than testing the result.
    return i >= 0 && i < TouchCount() ? s.touches[static_cast<size_t>(i)] : Touch{};
}
const std::string& Input::TextTyped() { return s.text; }

void Input::SetKey(Key key, bool isDown) {
    if (key >= Key::Count) return;
    const int k = K(key);
    if (isDown && !s.held[k]) s.down[k] = true;
    if (!isDown && s.held[k]) s.up[k] = true;
    s.held[k] = isDown;
    if (isDown) s.inUse = IsPadKey(key) ? InputKind::gamepad : InputKind::keys;
}
InputKind Input::InUse() { return s.inUse ? *s.inUse : Platform::IsMobile() ? InputKind::touch : InputKind::keys; }
void Input::SetInUse(InputKind kind) { s.inUse = kind; }
void Input::SetMousePosition(glm::vec2 pixels) { s.mouse = pixels; }
void Input::SetMouseButton(int b, bool isDown) {
    if (!ValidButton(b)) return;
    if (isDown && !s.mouseHeld[b]) s.mouseDown[b] = true;
    if (!isDown && s.mouseHeld[b]) s.mouseUp[b] = true;
    s.mouseHeld[b] = isDown;
}
void Input::AddScroll(float amount) { s.scroll += amount; }
void Input::SetTouches(std::vector<Touch> touches) {
    for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) s.inUse = InputKind::touch;
    s.touches = std::move(touches);
}
void Input::AddText(const std::string& utf8) { s.text += utf8; }
void Input::ReleaseAll() {
    for (int k = 0; k < kKeys; ++k) SetKey(static_cast<Key>(k), false);
    for (int b = 0; b < kButtons; ++b) SetMouseButton(b, false);
}
void Input::EndFrame() {
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = 0;
    s.text.clear();
    // A touch that ended is gone next frame; the others carry on as stationary until the platform says more.
    std::vector<Touch> remaining;
    for (auto t : s.touches) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        t.phase = TouchPhase::Stationary;
        remaining.push_back(t);
    }
    s.touches = std::move(remaining);
}
void Input::Reset() { s = State{}; }

}  // namespace quorvel::engine
