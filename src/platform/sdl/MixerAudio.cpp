// SDL2_mixer device: converts each clip once to the device format and plays it on a free channel.
#include "platform/sdl/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace quorvel::platform {

struct MixerAudio::StreamPlay {
    std::weak_ptr<engine::AudioClip> clip;
    int channel = -1;
    int sampleRate = 44100;
    std::unique_ptr<engine::ClipReader> reader;
    int clipChannels = 2;
    std::size_t clipFrames = 0;
    SDL_AudioStream* convert = nullptr;  // when the device's format is not the clip's
    std::vector<std::int16_t> block;
    std::atomic<std::size_t> position{0};  // the reader's, for the main thread
    std::atomic<bool> released{false};     // the mixer has let go of the effect: the state may go

    ~StreamPlay() {
        if (convert) SDL_FreeAudioStream(convert);
    }

    // On the audio thread, with the mixer's lock held.
    void Fill(Uint8* out, int len) {
        if (len <= 0) return;
        const std::size_t frameBytes = sizeof(std::int16_t) * std::size_t(clipChannels);
        if (!convert) {
            const std::size_t frames = std::size_t(len) / frameBytes;
            reader->Read(reinterpret_cast<std::int16_t*>(out), frames);
            std::memset(out + frames * frameBytes, 0, std::size_t(len) - frames * frameBytes);
        } else {
            constexpr std::size_t kFrames = 1024;
            block.resize(kFrames * std::size_t(clipChannels));
            while (SDL_AudioStreamAvailable(convert) < len) {
                reader->Read(block.data(), kFrames);
                if (SDL_AudioStreamPut(convert, block.data(), int(kFrames * frameBytes)) != 0) break;
            }
            const int got = std::max(0, SDL_AudioStreamGet(convert, out, len));
            if (got < len) std::memset(out + got, 0, std::size_t(len - got));
        }
        position.store(reader->Position(), std::memory_order_relaxed);
    }

    static void SDLCALL Effect(int, void* stream, int len, void* self) {
        static_cast<StreamPlay*>(self)->Fill(static_cast<Uint8*>(stream), len);
    }
    static void SDLCALL Done(int, void* self) {
        static_cast<StreamPlay*>(self)->released.store(true, std::memory_order_release);
    }
};

MixerAudio::MixerAudio() = default;
MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&rate_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    channelVoice_.assign(kChannels, 0);
    // What a streamed clip's channel plays under its effect: a short silence in the device's format, looped.
    silence_.assign(std::size_t(4096) * std::size_t(std::max(channels_, 1)) * SDL_AUDIO_BITSIZE(format_) / 8, 0);
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), Uint32(silence_.size()));
    open_ = true;
    return true;
}

void MixerAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);  // lets go of every stream's effect
    streamPlays_.clear();
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    silentChunk_ = nullptr;
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* MixerAudio::ChunkFor(const std::shared_ptr<engine::AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // The address was reused by a new clip: the old conversion is stale.
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    if (clip->Samples.empty() || clip->Channels <= 0 || clip->SampleRate <= 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->Channels), clip->SampleRate, format_, Uint8(channels_),
                          rate_) < 0) {
        engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
        return nullptr;
    }
    Converted c;
    c.clip = clip;
    const int inBytes = int(clip->Samples.size() * sizeof(std::int16_t));
    if (!cvt.needed) {
        // Already the device's format: the mixer reads the clip's own samples (kept alive here), no copy.
        c.borrowed = clip;
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->Samples.data()), Uint32(inBytes));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));
        return chunk;
    }
    c.bytes.resize(size_t(inBytes) * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip->Samples.data(), size_t(inBytes));
    cvt.buf = c.bytes.data();
    cvt.len = inBytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
        return nullptr;
    }
    c.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : inBytes));
    // The room SDL asks for is a loose bound: from a mono clip, four times it for a stereo device at the same
    // rate, sixteen for one at 48 kHz. The sound keeps only what the conversion filled.
    c.bytes.shrink_to_fit();
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

MixerAudio::StreamPlay* MixerAudio::LiveStream(int channel) const {
    for (const auto& play : streamPlays_)
        if (play->channel == channel && !play->released.load(std::memory_order_acquire)) return play.get();
    return nullptr;
}

int MixerAudio::PlayStream(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    if (!silentChunk_ || clip->Channels <= 0 || clip->SampleRate <= 0 || clip->Stream->Frames() == 0) return -1;
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;  // every channel busy: dropped
    auto play = std::make_unique<StreamPlay>();
    play->clip = clip;
    play->reader = clip->Stream->Open();
    play->clipChannels = clip->Channels;
    play->clipFrames = clip->Stream->Frames();
    play->channel = channel;
    play->sampleRate = clip->SampleRate;
    if (!play->reader) return -1;
    if (clip->SampleRate != rate_ || clip->Channels != channels_ || format_ != AUDIO_S16SYS) {
        play->convert = SDL_NewAudioStream(AUDIO_S16SYS, Uint8(clip->Channels), clip->SampleRate, format_,
                                           Uint8(channels_), rate_);
        if (!play->convert) {
            engine::Log::Warning("Cannot convert sound '" + clip->Name + "': " + SDL_GetError());
            return -1;
        }
    }
    // The effect goes on first, so that not one block of the silence is heard.
    if (!Mix_RegisterEffect(channel, &StreamPlay::Effect, &StreamPlay::Done, play.get())) return -1;
    const int ms = int(1000.0 * double(play->clipFrames) / clip->SampleRate);
    if (Mix_PlayChannelTimed(channel, silentChunk_, -1, loop ? -1 : std::max(ms, 1)) != channel) {
        Mix_UnregisterAllEffects(channel);
        return -1;
    }
    streamPlays_.push_back(std::move(play));
    return channel;
}

int MixerAudio::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    if (!open_ || !clip) return 0;
    int channel = -1;
    if (clip->Stream) {
        channel = PlayStream(clip, loop);
    } else if (Mix_Chunk* chunk = ChunkFor(clip)) {
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    } else {
        return 0;
    }
    if (channel < 0 || channel >= int(channelVoice_.size())) return 0;  // every channel busy: dropped
    Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    // A channel started while everything is paused waits with the rest.
    if (Paused()) Mix_Pause(channel);
    const int voice = nextVoice_++;
    channelVoice_[size_t(channel)] = voice;
    return voice;
}

int MixerAudio::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return int(i);
    return -1;
}

void MixerAudio::Stop(int voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channelVoice_[size_t(channel)] = 0;
}

bool MixerAudio::IsPlaying(int voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;  // a paused channel still counts as playing
}

void MixerAudio::SetVolume(int voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::SetLoop(int voice, bool loop) {
    // The mixer fixes the repeat count when a channel starts; ending a loop lets the current pass finish.
    const int channel = ChannelOf(voice);
    if (channel < 0 || loop) return;
    if (StreamPlay* play = LiveStream(channel)) {
        // A stream ends where its current pass does.
        const std::size_t at = play->position.load(std::memory_order_relaxed) % play->clipFrames;
        Mix_ExpireChannel(channel, std::max(1, int(1000.0 * double(play->clipFrames - at) / play->sampleRate)));
        return;
    }
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    if (chunk && rate_ > 0 && channels_ > 0)
        Mix_ExpireChannel(channel, int(1000.0 * chunk->alen / (rate_ * channels_ * 2)));
}

void MixerAudio::ApplyPause() {
    if (!open_) return;
    if (Paused())
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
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

void MixerAudio::DropExpiredClips() {
    for (const auto& play : streamPlays_)
        if (play->clip.expired() && LiveStream(play->channel) == play.get()) Mix_HaltChannel(play->channel);
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // Halt whatever still plays the bytes before freeing them.
        for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
            if (Mix_GetChunk(int(ch)) == it->second.chunk && Mix_Playing(int(ch))) Mix_HaltChannel(int(ch));
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

void MixerAudio::Update(float) {
    if (!open_) return;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] && !Mix_Playing(int(ch))) channelVoice_[ch] = 0;
    // Clips are few and long-lived; checking once a second keeps this cheap.
    if (++updates_ % 60 == 0) DropExpiredClips();
    std::erase_if(streamPlays_, [](const std::unique_ptr<StreamPlay>& p) {
        return p->released.load(std::memory_order_acquire);
    });
}

}  // namespace quorvel::platform
