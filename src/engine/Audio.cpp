// Audio sources over the current device, and the headless device that keeps time only.
#include "engine/Audio.h"

#include <algorithm>

namespace quorvel::engine {

// Plays sounds for scene objects through a replaceable device, with a built-in one that only
// counts down the time each voice has left. A source holds at most one voice number, gets it from
// the current device in Play and passes it back for later calls. The countdown moves only in
// Update, so a finished voice counts as playing until then.
int HeadlessAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float, bool loop) {
    ++plays_;
    const float length = clip ? clip->Length() : 0.f;
    voices_.push_back({next_, length, length, loop});
    return next_++;
}

void HeadlessAudioDevice::Stop(int voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool HeadlessAudioDevice::IsPlaying(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void HeadlessAudioDevice::SetVolume(int, float) {}

void HeadlessAudioDevice::SetLoop(int voice, bool loop) {
    for (auto& v : voices_)
        if (v.id == voice) v.loop = loop;
}

void HeadlessAudioDevice::Update(float dt) {
    if (paused_) return;
    for (auto& v : voices_) {
        v.remaining -= dt;
        // Whole lengths are added until time is left: length 2 with 0.5 remaining and a step of 3
        // gives -2.5, then -0.5, then 1.5. A zero length would never get there, hence the check.
        if (v.loop && v.length > 0)
            while (v.remaining <= 0) v.remaining += v.length;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0; });
}

namespace {
IAudioDevice* current = nullptr;
HeadlessAudioDevice& Headless() {
    static HeadlessAudioDevice device;
    return device;
}
}  // namespace

IAudioDevice& Audio::Device() { return current ? *current : Headless(); }
void Audio::SetDevice(IAudioDevice* device) { current = device; }
bool Audio::Available() { return current != nullptr; }

void AudioSource::Awake() {
    if (PlayOnAwake) Play();
}

void AudioSource::Play() {
    Stop();
    // Counted before the check below, so muted plays and plays without a clip count too.
    ++playCount_;
    if (Mute || !Clip) return;
    voice_ = Audio::Device().Play(Clip, Volume, Loop);
}

void AudioSource::Stop() {
    if (voice_) Audio::Device().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const { return voice_ && Audio::Device().IsPlaying(voice_); }

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    if (voice_) Audio::Device().SetVolume(voice_, volume);
}

void AudioSource::SetLoop(bool loop) {
    Loop = loop;
    if (voice_) Audio::Device().SetLoop(voice_, loop);
}

}  // namespace quorvel::engine
