// Small scene classes of the level choice screen: the locked look of a level button, the page arrows' and
// the page offer's states, the level-name line and the purchase panel's words.
#pragma once

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace quorvel::engine {
class Image;
class Text;
}  // namespace quorvel::engine

namespace quorvel::ui {
class ButtonLook;
}

namespace quorvel {

class ShiftTextByAmount;

// A level button looks locked (grey) while its lock picture shows.
class LevelButtonLook : public engine::Component {
public:
    engine::Image* face = nullptr;
    engine::GameObject* lock = nullptr;
    glm::vec4 open{1.f}, closed{1.f};
    ui::ButtonLook* look = nullptr;
    void LateUpdate() override;
};

// The page's price follows the lock pass, which runs on the controller's own first frame; the offer to buy
// the page is there only while the shown Bonus page has a level left to buy.
class PriceFollowsPage : public engine::Component {
public:
    engine::GameObject* offer = nullptr;
    void Update() override;
};

// A page arrow that has nowhere to go looks so: dimmed, as a locked level is grey.
class ArrowLook : public engine::Component {
public:
    engine::Ref<ShiftTextByAmount> shift;
    int amount = 0;
    engine::Image* face = nullptr;
    engine::Image* icon = nullptr;
    float faceAlpha = 1.f;
    void Awake() override;
    // Only the opacity: the hover tints the colours.
    void LateUpdate() override;
};

// The level-name label under the screen's title names the level under the pointer; when it would only
// repeat the pack's name (on a phone, where nothing is hovered), it is not drawn.
class NameUnlessTitle : public engine::Component {
public:
    engine::Text* text = nullptr;
    engine::Text* title = nullptr;
    float alpha = 1.f;
    void Awake() override;
    void LateUpdate() override;
};

// The level purchase panel says before the press whether the coins are enough.
class BuyLevelWords : public engine::Component {
public:
    engine::Text* body = nullptr;
    void LateUpdate() override;
};

}  // namespace quorvel
