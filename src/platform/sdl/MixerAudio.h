// The sound device: engine audio clips mixed by the game itself into one SDL audio device, one voice per play.
// SDL's own audio and no more: SDL2_mixer would bring its decoders' libraries (MIDI, modules, JACK) into
// every start, and the game plays only PCM it makes itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace quorvel::platform {

class MixerAudio final : public engine::IAudioDevice {
public:
    static constexpr int kChannels = 32;
    // The mix: 16-bit stereo at 44.1 kHz (SDL converts it for a device that wants another form).
    static constexpr int kRate = 44100;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the audio device (SDL's dummy driver serves tests). False with SDL's reason.
    bool Open(std::string* error);
    void Close();
    bool IsOpen() const { return device_ != 0; }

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
    // Ends every voice at once.
    void StopAll();
    // Clips converted to the mix's form so far (each is converted once; clips already in it are not).
    size_t CachedClips() const { return converted_.size(); }
    // Plays of streamed clips whose state is still held (a finished one goes on the next Update).
    size_t StreamPlays() const;
    // For tests: called on the audio thread with every mixed block (interleaved stereo samples).
    void SetListener(std::function<void(const std::int16_t*, std::size_t)> listener);

    struct Voice;

private:
    static void Callback(void* self, unsigned char* stream, int len);
    void Mix(std::int16_t* out, std::size_t frames);
    Voice* VoiceOf(int voice) const;  // with the device locked
    std::shared_ptr<const std::vector<std::int16_t>> SamplesFor(const std::shared_ptr<engine::AudioClip>& clip,
                                                               int* channels);
    void ApplyPause();

    std::uint32_t device_ = 0;
    bool enginePaused_ = false, windowPaused_ = false;
    int nextVoice_ = 1;
    std::vector<std::unique_ptr<Voice>> voices_;  // kChannels slots
    struct Converted {
        std::weak_ptr<engine::AudioClip> clip;
        std::shared_ptr<const std::vector<std::int16_t>> samples;  // stereo at kRate
    };
    std::map<const engine::AudioClip*, Converted> converted_;
    std::vector<float> accumulator_;  // the mix of one block, before it is rounded
    std::function<void(const std::int16_t*, std::size_t)> listener_;
};

}  // namespace quorvel::platform
