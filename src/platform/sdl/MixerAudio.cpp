// SDL2_mixer device: converts each clip once to the device format and plays it on a free channel.
#include "platform/sdl/MixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace quorvel::platform {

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
    open_ = true;
    return true;
}

void MixerAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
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
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

int MixerAudio::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) {
    if (!open_ || !clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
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
}

}  // namespace quorvel::platform
