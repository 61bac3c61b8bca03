// The relay on the coin animation that starts the coin-sound sequence.
#pragma once

#include "engine/Component.h"

namespace quorvel {

class Coin : public engine::Component {
public:
    static constexpr int SoundCoins = 10;
    // Called by the coin animation.
    void StartPlayingSounds();
};

}  // namespace quorvel
