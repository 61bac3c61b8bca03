// One move indicator beside the token; it only shows where the token may go (the token takes the touches).
#pragma once

#include "engine/Component.h"
#include "leveldoc/Tiles.h"

namespace quorvel {

class Player;

class OptionIndicator : public engine::Component {
public:
    quorvel::Direction Direction = quorvel::Direction::none;
    quorvel::Player* Player = nullptr;

    void OnPointerDown() override {}
};

}  // namespace quorvel
