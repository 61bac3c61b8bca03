// The sound-effect player: registration on the first frame, hand-over between menu and play, coin sequence.
#include "game/audio/AudioManager.h"

#include "engine/Random.h"
#include "engine/Scene.h"
#include "game/core/RuleHooks.h"
#include "game/core/SceneNames.h"
#include "game/save/Settings.h"

namespace quorvel {
namespace {
engine::Ref<AudioManager> instance;

// An instance that was told to go counts as gone at once, though its memory lasts to the end of the frame.
AudioManager* Live() {
    AudioManager* a = instance.Get();
    return a && !a->GetGameObject()->IsDestroyPending() ? a : nullptr;
}
}  // namespace

AudioManager* AudioManager::Instance() { return Live(); }

void AudioManager::InstallSoundHooks() {
    RuleHooks& hooks = RuleHooks::Current();
    hooks.PlaySound = [](RuleSound sound) {
        AudioManager* audio = Live();
        if (!audio) return;
        switch (sound) {
            case RuleSound::move: audio->Play(audio->moveSound); break;
            case RuleSound::undo: audio->Play(audio->undo); break;
            case RuleSound::levelComplete: audio->Play(audio->levelComplete); break;
            case RuleSound::present:
                if (audio->present) audio->Play(audio->present);
                break;
            case RuleSound::push: audio->Play(audio->pushTile); break;
            case RuleSound::colorChange: audio->Play(audio->colorChange); break;
            case RuleSound::teleport: audio->Play(audio->teleport); break;
            case RuleSound::touch: audio->PlayTouchSound(); break;
            case RuleSound::touchPuzzleComplete: audio->Play(audio->touchPuzzleComplete); break;
        }
    };
    hooks.PlayCoinSounds = [](int numCoins) {
        if (AudioManager* audio = Live()) audio->StartCoinSoundSequence(numCoins);
    };
}

bool AudioManager::IsPlayScene(const std::string& sceneName) {
    return sceneName == SceneNames::GameMobile || sceneName == SceneNames::Experimental;
}

void AudioManager::Start() {
    if (Live() && Live() != this) {
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    InstallSoundHooks();
    sceneHandle_ = engine::SceneManager::ActiveSceneChanged().Subscribe(
        [this](const std::string& next) { OnActiveSceneChanged(next); });
    GetScene().DontDestroyOnLoad(GetGameObject());
}

void AudioManager::OnDestroy() {
    if (sceneHandle_) engine::SceneManager::ActiveSceneChanged().Unsubscribe(sceneHandle_);
    sceneHandle_ = 0;
    if (instance.Get() == this) instance = nullptr;
}

void AudioManager::OnActiveSceneChanged(const std::string& next) {
    AudioManager* current = Live();
    if (!current) return;
    const bool play = IsPlayScene(next);
    // Into play the menu manager goes, out of play the play manager goes; the new scene's own manager
    // registers on its first frame. Between menus the same one carries on.
    if ((play && current->menuManager) || (!play && !current->menuManager)) {
        instance = nullptr;
        current->GetScene().Destroy(current->GetGameObject());
    }
}

void AudioManager::Play(engine::AudioSource* source) {
    if (source && !Settings::SoundMuted()) source->Play();
}

void AudioManager::PlayTouchSound() {
    if (!touchTile || Settings::SoundMuted()) return;
    if (touchTile->IsPlaying()) touchTile->Stop();
    touchTile->Play();
}

void AudioManager::PlayCoinSound() {
    if (Settings::SoundMuted()) return;
    for (engine::AudioSource* coin : {coin0, coin1, coin2, coin3}) {
        if (coin && !coin->IsPlaying()) {
            coin->Play();
            return;
        }
    }
}

void AudioManager::StartCoinSoundSequence(int numCoins) {
    if (!Settings::SoundMuted()) StartRoutine(CoinSequence(numCoins));
}

engine::Routine AudioManager::CoinSequence(int numCoins) {
    for (int i = 0; i < numCoins; ++i) {
        const int r = engine::Random::Range(1, 9);  // 1..8
        // Each coin checks the setting again: muting mid-sequence silences the rest.
        PlayCoinSound();
        co_await engine::WaitSeconds{float(r) / 60.f};
    }
}

}  // namespace quorvel
