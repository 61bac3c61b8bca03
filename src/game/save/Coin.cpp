// Coin animation relay.
#include "game/save/Coin.h"

#include "game/core/RuleHooks.h"

namespace quorvel {

void Coin::StartPlayingSounds() {
    RuleHooks::Current().CoinSounds(SoundCoins);
}

}  // namespace quorvel
