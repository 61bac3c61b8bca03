// The play screen's heads-up display: the pause button's picture, the bands' layout for the window's shape,
// the undo button's price, the stuck notice's keys and the glow that points the way out when the token is
// stuck, and the relay that hands the token the presses beside it.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace quorvel {

class DisplayCoins;
class Player;

// The pause button shows "play" while paused, so it reads as the way back.
class PauseButtonIcon : public engine::Component {
public:
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Sprite> pauseIcon, playIcon;
    void Update() override;
};

// Keeps the top band in order: moves, time and touch tiles in a row on a portrait screen with the coins under
// the moves; stacked in the left margin on a landscape one (where the band above the board is thin), the key
// count with them. The touch counter shows only on levels with touch tiles. Runs every frame, so resizing the
// window and board objects registering late both count.
class HudLayout : public engine::Component {
public:
    struct Entry {
        engine::RectTransform* caption = nullptr;
        engine::RectTransform* value = nullptr;
    };
    Entry moves, time, touch, coins;
    engine::RectTransform* keys = nullptr;
    // The hint button and its answer: over the title on a portrait screen; on a landscape one, where the key
    // count has moved to the margin, the button stands beside the title and its answer over it.
    engine::RectTransform* hint = nullptr;
    engine::RectTransform* hintMessage = nullptr;
    glm::vec2 hintAt{0.f}, hintMessageAt{0.f};
    // The stuck notice, where it hides neither the level title nor the undo button's price: over the hint
    // (which has nothing to add then) on a portrait screen, above the reset button in the right margin on a
    // landscape one.
    engine::RectTransform* stuck = nullptr;

    void LateUpdate() override;

private:
    // The caption's top edge at `at`; the value right under it.
    static void Put(Entry& e, glm::vec2 anchor, glm::vec2 at, engine::TextAlign align);
    void PutHint(glm::vec2 anchor, glm::vec2 at);
    void ShowHint(bool shown);
    void PutStuck(glm::vec2 anchor, glm::vec2 at, glm::vec2 size);
    void PutKeys(glm::vec2 anchor, glm::vec2 at, engine::TextAlign align);
};

// The undo button says what it costs before it is pressed, and the coin balance beside the moves follows
// every undo.
class UndoCost : public engine::Component {
public:
    engine::Text* caption = nullptr;
    DisplayCoins* balance = nullptr;
    engine::Ref<Player> player;
    void Start() override;
    void OnDestroy() override;
    // The completion pays coins: the balance behind the panel follows once.
    void Update() override;
    void Refresh();

private:
    int handle = 0;
    bool refreshedAtEnd = false;
};

// While the stuck notice shows, the undo and reset buttons glow, pulsing, so the way out is plain to see.
class StuckHighlight : public engine::Component {
public:
    engine::GameObject* notice = nullptr;
    std::vector<engine::Image*> glows;
    void Update() override;
};

// Passes the token's pointer events on to the token: its pick area lies on a child in the board's plane,
// because the token's own frame is turned and flattened (its thin axis points at the camera).
class PointerRelay : public engine::Component {
public:
    engine::Ref<engine::Component> target;
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnPointerOver() override;
};

// The stuck notice's keys: Space, Return or Backspace undo while it shows (E undoes anyway).
class StuckNotice : public engine::Component {
public:
    engine::Ref<Player> player;
    void Update() override;
};

}  // namespace quorvel
