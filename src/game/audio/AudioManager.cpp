// The sound-effect player.
#include "game/audio/AudioManager.h"

#include "game/save/Settings.h"

namespace quorvel {
namespace {
AudioManager* instance = nullptr;
}

AudioManager* AudioManager::Instance() { return instance; }

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::Play(engine::AudioSource* source) {
    if (source && !Settings::SoundMuted()) source->Play();
}

void AudioManager::PlayTouchSound() { Play(touchTile); }

void AudioManager::PlayCoinSound() { Play(coin0); }

// The timed coin sequence comes with the audio work; until then one coin sound stands for it.
void AudioManager::StartCoinSoundSequence(int) { PlayCoinSound(); }

}  // namespace quorvel
