// Hands the synthesized sounds to the engine as audio clips. Header-only, like the picture bridge, so the
// sound library needs nothing of the engine; include it where the engine is linked.
#pragma once

#include <memory>

#include "content/SynthEffects.h"
#include "content/SynthMusic.h"
#include "engine/Audio.h"
#include "engine/Resources.h"

namespace quorvel::synth {

inline std::shared_ptr<engine::AudioClip> ToEngineClip(const Sound& s) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Name = s.Name;
    clip->SampleRate = s.SampleRate;
    clip->Channels = s.Channels;
    clip->Samples = s.Samples;
    return clip;
}

// Registers one clip per effect slot under the slot's name ("pushTile", "coin0", ...) and, when asked, the
// music under the track names "menu", "game" and "game2". Music takes a few tenths of a second to render, so
// a run without sound output (headless) can leave it out.
inline void RegisterSounds(bool withMusic = true) {
    for (const std::string& name : SoundEffectNames())
        if (auto s = MakeSoundEffect(name)) engine::Resources::RegisterClip(name, ToEngineClip(*s));
    if (!withMusic) return;
    for (const std::string& name : TrackNames())
        if (auto s = MakeTrack(name)) engine::Resources::RegisterClip(name, ToEngineClip(*s));
}

}  // namespace quorvel::synth
