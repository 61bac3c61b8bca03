// The sound effects, one per slot of the sound-effect player, made in code at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "synth/SynthCore.h"

namespace quorvel::synth {

// The effect slots in the order the sound-effect player declares them:
// menuSound1 levelComplete pushTile colorChange teleport touchPuzzleComplete resetLevel touchTile
// coin0 coin1 coin2 coin3 present moveSound undo menuSound2 menuSong gameSong notification
const std::vector<std::string>& SoundEffectNames();

// The effect for a slot (mono, 44.1 kHz); nothing for a name that is no slot.
std::optional<Sound> MakeSoundEffect(std::string_view slot);

// The length in frames of a slot's effect, known without making it: a run that plays nothing needs only
// how long each sound lasts. 0 for a name that is no slot.
std::size_t SoundEffectFrames(std::string_view slot);

// The source volume the scenes give an effect slot: the mix of effects over the music (1 for slots not in
// it).
float EffectVolume(const std::string& slot);

}  // namespace quorvel::synth
