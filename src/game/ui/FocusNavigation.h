// Keyboard and gamepad on the screens: arrows or the d-pad move a visible focus between the buttons the
// pointer could reach, Enter/Space or A presses, Escape or B goes back; and the gamepad's play buttons.
#pragma once

#include <functional>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace quorvel::engine {
class Button;
class Image;
}  // namespace quorvel::engine

namespace quorvel {

class FocusNavigation : public engine::Component {
public:
    // Buttons tagged this are what Escape or B presses (the topmost one that can be reached).
    static constexpr const char* BackTag = "Back";

    // When set, the keys are read only while it holds (the play screen: only over its panels, so that the
    // arrows keep moving the token).
    std::function<bool()> activeWhen;
    // Where the focus starts (and what Enter presses before any arrow was used), when it can be reached.
    std::function<engine::Button*()> defaultButton;
    // Escape or B when no back button can be reached.
    std::function<void()> onBack;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    engine::Button* Focused() const { return focused_.Get(); }
    void Focus(engine::Button* button);
    // The buttons a press could reach now, in reading order (top to bottom, then left to right).
    static std::vector<engine::Button*> Reachable();
    // Presses the button as a pointer press on it would (down, up, click).
    static void Press(engine::Button* button);
    // The next button from `from` in a direction (dx, dy: -1, 0 or 1; y grows upward), or null.
    static engine::Button* Neighbour(engine::Button* from, int dx, int dy, const std::vector<engine::Button*>& among);

private:
    void FollowPanels();
    void DrawRing();
    engine::Ref<engine::Button> focused_;
    engine::Ref<engine::Button> returnTo_;  // where the focus was when a panel covered it
    engine::GameObject* ring_ = nullptr;
    engine::Image* bars_[4] = {};
    bool keyboardUsed_ = false;
};

// In play: B undoes a move, Y resets the level, Start pauses or resumes.
class GamepadPlayControls : public engine::Component {
public:
    std::function<void()> undo, reset, pause;
    void Update() override;
};

}  // namespace quorvel
