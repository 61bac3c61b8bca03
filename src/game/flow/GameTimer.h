// The level clock: advances the level's timer while playing and shows it.
#pragma once

#include "engine/UI.h"

namespace quorvel {

class GameTimer : public engine::Component {
public:
    engine::Text* timerText = nullptr;

    void Awake() override;
    void Update() override;
};

}  // namespace quorvel
