// Hands the synthesized sounds to the engine as audio clips. Header-only, like the picture bridge, so the
// sound library needs nothing of the engine; include it where the engine is linked.
#pragma once

#include <memory>
#include <string_view>

#include "synth/SynthEffects.h"
#include "synth/SynthMusic.h"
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

// A music track as an engine clip stream: each play reads it from the start, a block at a time.
class TrackClipStream final : public engine::ClipStream {
public:
    explicit TrackClipStream(std::shared_ptr<const TrackStream> track) : track_(std::move(track)) {}
    std::size_t Frames() const override { return track_->Frames(); }
    std::unique_ptr<engine::ClipReader> Open() const override {
        struct Reader final : engine::ClipReader {
            explicit Reader(TrackStream::Reader r) : reader(std::move(r)) {}
            void Read(std::int16_t* out, std::size_t frames) override { reader.Read(out, frames); }
            std::size_t Position() const override { return reader.Position(); }
            TrackStream::Reader reader;
        };
        return std::make_unique<Reader>(track_->Open());
    }

private:
    std::shared_ptr<const TrackStream> track_;
};

// The track of that name as a clip made as it plays (its notes kept, not its megabytes of samples); null for
// a name that is no track.
inline std::shared_ptr<engine::AudioClip> MakeTrackClip(std::string_view name) {
    auto track = TrackStream::Make(name);
    if (!track) return nullptr;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Name = track->Name();
    clip->SampleRate = TrackStream::SampleRate;
    clip->Channels = TrackStream::Channels;
    clip->Stream = std::make_shared<TrackClipStream>(std::move(track));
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
        if (auto clip = MakeTrackClip(name)) engine::Resources::RegisterClip(name, std::move(clip));
}

}  // namespace quorvel::synth
