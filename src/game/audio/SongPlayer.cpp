// The music player: one per run, created in the first scene that holds one, switching tracks on scene changes.
#include "game/audio/SongPlayer.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelCursor.h"
#include "game/save/Settings.h"

namespace quorvel {
namespace {
engine::Ref<SongPlayer> instance;

// A player waiting to be destroyed counts as gone, so a new one can register in the same frame.
SongPlayer* Live() {
    SongPlayer* s = instance.Get();
    return s && !s->GetGameObject()->IsDestroyPending() ? s : nullptr;
}
}  // namespace

SongPlayer* SongPlayer::Instance() { return Live(); }

void SongPlayer::PlayUnlessPlaying(engine::AudioSource* track) {
    if (track && !track->IsPlaying()) track->Play();
}

void SongPlayer::StopTrack(engine::AudioSource* track) {
    if (track) track->Stop();
}

void SongPlayer::Awake() {
    if (Live() && Live() != this) {
        // A duplicate subscribes to nothing and goes.
        GetScene().Destroy(GetGameObject());
        return;
    }
    instance = this;
    sceneHandle_ = engine::SceneManager::ActiveSceneChanged().Subscribe(
        [this](const std::string& next) { FollowScene(next); });
    for (engine::AudioSource* track : {menu, game, game2})
        if (track) track->SetLoop(true);
    UnMute();
    GetScene().DontDestroyOnLoad(GetGameObject());
    Settings::SetMusicPlayer([](bool muted) {
        if (SongPlayer* s = Live()) muted ? s->Mute() : s->UnMute();
    });

    if (AudioManager::IsPlayScene(engine::SceneManager::ActiveSceneName()))
        PlayUnlessPlaying(LevelCursor::Current().Pack() == LevelPack::Bonus ? game : game2);
    else
        PlayUnlessPlaying(menu);
    if (Settings::MusicMuted()) Mute();
}

void SongPlayer::OnDestroy() {
    if (sceneHandle_) engine::SceneManager::ActiveSceneChanged().Unsubscribe(sceneHandle_);
    sceneHandle_ = 0;
    // A duplicate being destroyed must not clear the registration of the player that stays; its
    // own handle is still 0, so it unsubscribes nothing either.
    if (instance.Get() == this) {
        instance = nullptr;
        Settings::SetMusicPlayer({});
    }
}

void SongPlayer::FollowScene(const std::string& next) {
    // A track already playing runs on, so the music does not restart across level reloads.
    if (AudioManager::IsPlayScene(next)) {
        StopTrack(menu);
        if (LevelCursor::Current().Pack() == LevelPack::Bonus) {
            if (!(game && game->IsPlaying())) {
                StopTrack(game2);
                PlayUnlessPlaying(game);
            }
        } else if (!(game2 && game2->IsPlaying())) {
            StopTrack(game);
            PlayUnlessPlaying(game2);
        }
    } else {
        StopTrack(game);
        StopTrack(game2);
        PlayUnlessPlaying(menu);
    }
}

// Only the volume drops; the track keeps running, so unmuting picks the music up further on
// instead of from the start. All three are set because FollowScene may switch tracks while muted
// and does not touch volumes.
void SongPlayer::Mute() {
    if (menu) menu->SetVolume(0.f);
    if (game) game->SetVolume(0.f);
    if (game2) game2->SetVolume(0.f);
}

// Volumes come back from the constants, so a level set elsewhere is not restored.
void SongPlayer::UnMute() {
    if (menu) menu->SetVolume(kMenuVolume);
    if (game) game->SetVolume(kGameVolume);
    if (game2) game2->SetVolume(kGame2Volume);
}

}  // namespace quorvel
