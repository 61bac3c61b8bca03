// The game's own mixer over one SDL audio device: voices summed in floats on SDL's audio thread.
#include "platform/sdl/MixerAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/Log.h"

namespace quorvel::platform {

namespace {
constexpr std::size_t kNoEnd = std::numeric_limits<std::size_t>::max();

// SDL holds the device's lock while it runs the callback; the game thread takes it for every change.
struct DeviceLock {
    explicit DeviceLock(SDL_AudioDeviceID d) : device(d) {
        if (device) SDL_LockAudioDevice(device);
    }
    ~DeviceLock() {
        if (device) SDL_UnlockAudioDevice(device);
    }
    SDL_AudioDeviceID device;
};
}  // namespace

// One play. The game thread sets it up and lets it go; the audio thread only reads it and marks it finished.
struct MixerAudio::Voice {
    int id = 0;  // 0: a free slot
    bool finished = false;
    bool loop = false;
    float volume = 1.f;
    std::shared_ptr<engine::AudioClip> clip;  // alive while it plays
    // A clip in memory: its samples (the clip's own, or a converted copy), mono or stereo at kRate.
    std::shared_ptr<const std::vector<std::int16_t>> converted;
    const std::int16_t* data = nullptr;
    std::size_t frames = 0, at = 0;
    int channels = 2;
    // A streamed clip: its reader, a converter when it is not stereo at kRate, the frames read so far and
    // the frame (of the clip's) where the play ends.
    std::unique_ptr<engine::ClipReader> reader;
    SDL_AudioStream* convert = nullptr;
    std::size_t clipFrames = 0, read = 0, endAt = kNoEnd;
    std::vector<std::int16_t> block;

    void Release() {
        id = 0;
        finished = false;
        clip.reset();
        converted.reset();
        data = nullptr;
        reader.reset();
        if (convert) SDL_FreeAudioStream(convert);
        convert = nullptr;
        block.clear();
    }

    // Adds `frames` stereo frames of this voice to `out`; on the audio thread.
    void AddTo(float* out, std::size_t frames) {
        if (reader) return AddStream(out, frames);
        for (std::size_t f = 0; f < frames; ++f) {
            if (at >= this->frames) {
                if (!loop || this->frames == 0) {
                    finished = true;
                    return;
                }
                at = 0;
            }
            const std::int16_t* s = data + at * std::size_t(channels);
            out[2 * f] += s[0] * volume;
            out[2 * f + 1] += s[channels > 1 ? 1 : 0] * volume;
            ++at;
        }
    }

    // Reads up to n frames of the clip (its own form) into block; fewer at the end of the play.
    std::size_t ReadClip(std::size_t n) {
        if (endAt != kNoEnd) n = std::min(n, endAt > read ? endAt - read : 0);
        block.resize(n * std::size_t(channels));
        if (n) reader->Read(block.data(), n);
        read += n;
        return n;
    }

    void AddStream(float* out, std::size_t frames) {
        if (!convert) {
            const std::size_t n = ReadClip(frames);
            for (std::size_t i = 0; i < 2 * n; ++i) out[i] += block[i] * volume;
            if (n < frames) finished = true;
            return;
        }
        const int want = int(frames * 2 * sizeof(std::int16_t));
        while (SDL_AudioStreamAvailable(convert) < want) {
            const std::size_t n = ReadClip(1024);
            if (n == 0) {
                SDL_AudioStreamFlush(convert);
                break;
            }
            if (SDL_AudioStreamPut(convert, block.data(), int(n * std::size_t(channels) * sizeof(std::int16_t))) != 0) break;
        }
        std::vector<std::int16_t> mixed(frames * 2);
        const int got = std::max(0, SDL_AudioStreamGet(convert, mixed.data(), want));
        const std::size_t samples = std::size_t(got) / sizeof(std::int16_t);
        for (std::size_t i = 0; i < samples; ++i) out[i] += mixed[i] * volume;
        if (got < want) finished = true;
    }
};

MixerAudio::MixerAudio() {
    for (int i = 0; i < kChannels; ++i) voices_.push_back(std::make_unique<Voice>());
}

MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::Open(std::string* error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // About 12 ms a block: effects start with little delay, and closing waits at most for one block.
    want.samples = 512;
    want.callback = &MixerAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts for a device of another form
    if (!device_) {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    ApplyPause();
    return true;
}

void MixerAudio::Close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // the audio thread has ended when this returns
    device_ = 0;
    for (auto& v : voices_) v->Release();
    converted_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Callback(void* self, unsigned char* stream, int len) {
    static_cast<MixerAudio*>(self)->Mix(reinterpret_cast<std::int16_t*>(stream), std::size_t(len) / 4);
}

void MixerAudio::Mix(std::int16_t* out, std::size_t frames) {
    accumulator_.resize(frames * 2);  // sized once: the device's block does not change
    float* sum = accumulator_.data();
    std::fill(sum, sum + frames * 2, 0.f);
    for (auto& v : voices_)
        if (v->id && !v->finished) v->AddTo(sum, frames);
    for (std::size_t i = 0; i < frames * 2; ++i) {
        const float s = std::clamp(sum[i], -32768.f, 32767.f);
        out[i] = std::int16_t(s >= 0 ? s + 0.5f : s - 0.5f);
    }
    if (listener_) listener_(out, frames * 2);
}

std::shared_ptr<const std::vector<std::int16_t>> MixerAudio::SamplesFor(const std::shared_ptr<engine::AudioClip>& clip,
                                                                        int* channels) {
    auto it = converted_.find(clip.get());
    if (it != converted_.end() && it->second.clip.lock() == clip) {
        *channels = 2;
        return it->second.samples;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->Channels), clip->SampleRate, AUDIO_S16SYS, 2, kRate) < 0) {
        engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
        return nullptr;
    }
    const int inBytes = int(clip->Samples.size() * sizeof(std::int16_t));
    std::vector<std::int16_t> bytes(clip->Samples.size() * std::size_t(std::max(1, cvt.len_mult)));
    std::memcpy(bytes.data(), clip->Samples.data(), std::size_t(inBytes));
    cvt.buf = reinterpret_cast<Uint8*>(bytes.data());
    cvt.len = inBytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
        return nullptr;
    }
    // SDL asks for a loose bound; the sound keeps only what the conversion filled.
    bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : inBytes) / sizeof(std::int16_t));
    bytes.shrink_to_fit();
    auto samples = std::make_shared<const std::vector<std::int16_t>>(std::move(bytes));
    converted_[clip.get()] = {clip, samples};
    *channels = 2;
    return samples;
}

int MixerAudio::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    if (!device_ || !clip || clip->Channels <= 0 || clip->SampleRate <= 0) return 0;
    // Set up outside the lock: nothing of this is seen by the audio thread yet.
    auto fresh = std::make_unique<Voice>();
    Voice& v = *fresh;
    v.clip = clip;
    v.loop = loop;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.channels = clip->Channels;
    if (clip->Stream) {
        v.clipFrames = clip->Stream->Frames();
        v.reader = clip->Stream->Open();
        if (!v.reader || v.clipFrames == 0) return 0;
        v.endAt = loop ? kNoEnd : v.clipFrames;
        if (clip->SampleRate != kRate || clip->Channels != 2) {
            v.convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip->Channels), clip->SampleRate, AUDIO_S16SYS, 2, kRate);
            if (!v.convert) {
                engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
                return 0;
            }
        }
        v.block.reserve(1024 * std::size_t(clip->Channels));
    } else if (clip->SampleRate == kRate && clip->Channels <= 2) {
        v.data = clip->Samples.data();  // the clip's own samples, kept alive by the voice
        v.frames = clip->Frames();
    } else {
        v.converted = SamplesFor(clip, &v.channels);
        if (!v.converted) return 0;
        v.data = v.converted->data();
        v.frames = v.converted->size() / 2;
    }
    if (!v.reader && v.frames == 0) return 0;
    DeviceLock lock(device_);
    for (auto& slot : voices_) {
        if (slot->id && !slot->finished) continue;
        v.id = nextVoice_++;
        std::swap(slot, fresh);  // the old state goes with `fresh`, freed here on the game thread
        return slot->id;
    }
    return 0;  // every voice busy: dropped
}

MixerAudio::Voice* MixerAudio::VoiceOf(int voice) const {
    if (voice <= 0) return nullptr;
    for (const auto& v : voices_)
        if (v->id == voice) return v.get();
    return nullptr;
}

void MixerAudio::Stop(int voice) {
    DeviceLock lock(device_);
    if (Voice* v = VoiceOf(voice)) v->Release();
}

bool MixerAudio::IsPlaying(int voice) const {
    DeviceLock lock(device_);
    const Voice* v = VoiceOf(voice);
    return v && !v->finished;  // a paused voice still counts as playing
}

void MixerAudio::SetVolume(int voice, float volume) {
    DeviceLock lock(device_);
    if (Voice* v = VoiceOf(voice)) v->volume = std::clamp(volume, 0.f, 1.f);
}

void MixerAudio::SetLoop(int voice, bool loop) {
    // Ending a loop lets the current pass finish.
    DeviceLock lock(device_);
    Voice* v = VoiceOf(voice);
    if (!v) return;
    v->loop = loop;
    if (v->reader && v->clipFrames) v->endAt = loop ? kNoEnd : (v->read / v->clipFrames + 1) * v->clipFrames;
}

void MixerAudio::StopAll() {
    DeviceLock lock(device_);
    for (auto& v : voices_) v->Release();
}

size_t MixerAudio::StreamPlays() const {
    DeviceLock lock(device_);
    return size_t(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->id && v->reader; }));
}

void MixerAudio::SetListener(std::function<void(const std::int16_t*, std::size_t)> listener) {
    DeviceLock lock(device_);
    listener_ = std::move(listener);
}

void MixerAudio::ApplyPause() {
    if (device_) SDL_PauseAudioDevice(device_, Paused() ? 1 : 0);
}

void MixerAudio::PauseAll(bool paused) {
    enginePaused_ = paused;
    ApplyPause();
}

void MixerAudio::SetPaused(bool paused) {
    if (windowPaused_ == paused) return;
    windowPaused_ = paused;
    ApplyPause();
}

void MixerAudio::Update(float) {
    if (!device_) return;
    {
        // Finished plays let go of their clips here, on the game thread.
        DeviceLock lock(device_);
        for (auto& v : voices_)
            if (v->id && v->finished) v->Release();
    }
    std::erase_if(converted_, [](const auto& entry) { return entry.second.clip.expired(); });
}

}  // namespace quorvel::platform
