// The spinning present: the daily gift of 10 coins on the menu, or the completion panel's present in play.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace quorvel::engine {
class Text;
}

namespace quorvel {

class Present : public engine::Component {
public:
    static constexpr int DailyCoins = 10;

    float speed = 75.f;  // degrees per second about the vertical axis
    engine::GameObject* coins = nullptr;
    engine::GameObject* notification = nullptr;
    // On the completion panel: the handler's coin display and its balance label, given by the play scene.
    std::function<void()> showCoins;
    engine::Text* coinsText = nullptr;

    void Update() override;
    void OnPointerDown() override;
    // The daily present without its animation (a panel control).
    void TakePresentNoAnimation();
};

}  // namespace quorvel
