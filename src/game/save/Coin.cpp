// Coin animation relay.
#include "game/save/Coin.h"

#include "game/audio/AudioManager.h"

namespace quorvel {

void Coin::StartPlayingSounds() {
    if (auto* audio = AudioManager::Instance()) audio->StartCoinSoundSequence(SoundCoins);
}

}  // namespace quorvel
