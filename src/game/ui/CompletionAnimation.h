// The completion panel's motion: the celebration on the board before the card, the card's coming with the
// true balance and the present, and the coins' sounds.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "game/flow/LevelCompleteHandler.h"

namespace quorvel {

// The panel's opening: first a short celebration on the board (the token bounces on its last cell, the lit
// tiles pulse) with presses held off, then the card with the true coin balance; the frame the card shows it
// pays the milestone reward, and after a short beat it asks for the present (which only a first completion
// shows).
class CompletionPanelAnimation : public engine::Component {
public:
    static constexpr float CelebrationTime = 1.1f;  // seconds of game time
    static constexpr float PresentDelay = 0.6f;     // seconds of game time, once the card shows
    engine::Ref<LevelCompleteHandler> handler;
    engine::GameObject* card = nullptr;
    engine::Image* shade = nullptr;
    engine::GameObject* milestoneNote = nullptr;
    engine::Text* earned = nullptr;  // what this completion paid: "+3 coins"
    // Replay and Level choice, which a level outside the packs does without (its Continue plays it again).
    engine::GameObject* packButtons = nullptr;
    // In their place for a level outside the packs: back to the editor it was tried from, or the main menu.
    engine::GameObject* leaveButton = nullptr;
    engine::Text* leaveCaption = nullptr;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Play();
};

// The celebration on the board: the token's picture bouncing where the token ended, and every lit touch tile
// pulsing.
class Celebration : public engine::Component {
public:
    glm::vec3 tokenAt{0.f};
    float tokenSize = 0.1f;
    std::shared_ptr<engine::Sprite> body, face;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> token;
    std::vector<std::pair<engine::Ref<engine::GameObject>, glm::vec3>> tiles;
    float age = 0.f;
};

// The coin animation: starts the coin sounds when it is shown.
class CoinAnimation : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace quorvel
