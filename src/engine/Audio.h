// Sound: clips of PCM samples, audio sources on scene objects, and the device interface behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace quorvel::engine {

// Samples made while they play, for a clip too long to keep whole (music). Each play opens its own reader.
class ClipReader {
public:
    virtual ~ClipReader() = default;
    // The next frames (interleaved), going on from the end back to the start.
    virtual void Read(std::int16_t* out, std::size_t frames) = 0;
    // The frame within the clip that the next read starts at.
    virtual std::size_t Position() const = 0;
};

class ClipStream {
public:
    virtual ~ClipStream() = default;
    virtual std::size_t Frames() const = 0;
    virtual std::unique_ptr<ClipReader> Open() const = 0;
};

struct AudioClip {
    std::string Name;
    int SampleRate = 44100;
    int Channels = 2;
    std::vector<std::int16_t> Samples;  // interleaved
    std::shared_ptr<const ClipStream> Stream;  // instead of Samples, for a clip made as it plays
    std::size_t Frames() const {
        if (Stream) return Stream->Frames();
        return Channels > 0 ? Samples.size() / std::size_t(Channels) : 0;
    }
    float Length() const { return SampleRate > 0 ? static_cast<float>(Frames()) / SampleRate : 0.f; }
};

// What a platform mixer does for audio sources. Voices are numbered by the device; 0 is no voice.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual void PauseAll(bool paused) = 0;
    // Called once per frame with the unscaled frame time.
    virtual void Update(float dt) = 0;
};

// A device that plays nothing but keeps time, so that "is playing" behaves as on a real mixer.
class HeadlessAudioDevice : public IAudioDevice {
public:
    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetLoop(int voice, bool loop) override;
    void PauseAll(bool paused) override { paused_ = paused; }
    void Update(float dt) override;
    int PlayCount() const { return plays_; }

private:
    struct Voice {
        int id;
        float remaining;
        float length;
        bool loop;
    };
    std::vector<Voice> voices_;
    int next_ = 1;
    int plays_ = 0;
    bool paused_ = false;
};

class Audio {
public:
    static IAudioDevice& Device();
    static void SetDevice(IAudioDevice* device);  // null restores the headless device
    // True while a real sound device is set: false when none could be opened (Settings says "no sound device").
    static bool Available();
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> Clip;
    float Volume = 1.f;
    bool Loop = false;
    bool Mute = false;
    bool PlayOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float volume);
    void SetLoop(bool loop);
    int PlayCount() const { return playCount_; }

    void Awake() override;
    void OnDestroy() override { Stop(); }

private:
    int voice_ = 0;
    int playCount_ = 0;
};

}  // namespace quorvel::engine
