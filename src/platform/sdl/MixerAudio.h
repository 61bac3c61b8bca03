// The SDL2_mixer sound device: engine audio clips played on mixer channels, one voice per play.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace quorvel::platform {

class MixerAudio final : public engine::IAudioDevice {
public:
    static constexpr int kChannels = 32;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device (SDL's dummy driver serves tests). False with SDL's reason.
    bool Open(std::string* error);
    void Close();
    bool IsOpen() const { return open_; }

    int Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    void PauseAll(bool paused) override;
    void Update(float dt) override;

    // Pauses everything for the game's own reasons (window in the background); PauseAll is the engine's.
    void SetPaused(bool paused);
    bool Paused() const { return enginePaused_ || windowPaused_; }
    // Clips converted to the device format so far (each is converted once).
    size_t CachedClips() const { return chunks_.size(); }
    // Plays of streamed clips whose state is still held (a finished one goes on the next Update).
    size_t StreamPlays() const { return streamPlays_.size(); }

private:
    struct Converted {
        std::weak_ptr<engine::AudioClip> clip;
        std::shared_ptr<engine::AudioClip> borrowed;  // set when the chunk plays the clip's samples in place
        std::vector<unsigned char> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    // One play of a streamed clip: a mixer channel plays a looping silent chunk, and an effect on the channel
    // writes the reader's samples over it, so volume, pause and halting work as for any chunk.
    struct StreamPlay;
    int PlayStream(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    StreamPlay* LiveStream(int channel) const;  // the stream a channel plays, if any
    Mix_Chunk* ChunkFor(const std::shared_ptr<engine::AudioClip>& clip);
    int ChannelOf(int voice) const;
    void ApplyPause();
    void DropExpiredClips();

    bool open_ = false;
    bool enginePaused_ = false, windowPaused_ = false;
    int rate_ = 44100, channels_ = 2;
    unsigned short format_ = 0;
    int nextVoice_ = 1;
    int updates_ = 0;
    std::vector<int> channelVoice_;  // which voice each mixer channel plays (0: none)
    std::map<const engine::AudioClip*, Converted> chunks_;
    std::vector<unsigned char> silence_;
    Mix_Chunk* silentChunk_ = nullptr;
    std::vector<std::unique_ptr<StreamPlay>> streamPlays_;
};

}  // namespace quorvel::platform
