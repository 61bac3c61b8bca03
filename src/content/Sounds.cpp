// Sound content: the synthesized clips, and the objects that play them in each scene.
#include "content/Sounds.h"

#include "content/SynthEngine.h"
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SongPlayer.h"

namespace quorvel::content {

void RegisterSounds(bool withMusic) { synth::RegisterSounds(withMusic); }

namespace {

std::shared_ptr<engine::AudioClip> MakeTrackClip(const std::string& name) {
    auto s = synth::MakeTrack(name);
    if (!s) return nullptr;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Name = s->Name;
    clip->SampleRate = s->SampleRate;
    clip->Channels = s->Channels;
    clip->Samples = std::move(s->Samples);  // a track is megabytes: moved, not copied
    return clip;
}

void HandOverMusic() {
    SongPlayer* player = SongPlayer::Instance();
    if (!player) return;
    for (auto [source, name] : {std::pair{player->menu, "menu"}, {player->game, "game"}, {player->game2, "game2"}})
        if (source && !source->Clip) source->Clip = engine::Resources::LoadClip(name);
    player->FollowScene(engine::SceneManager::ActiveSceneName());
}

}  // namespace

void RegisterMusicAndStart() {
    for (const std::string& name : synth::TrackNames())
        if (auto clip = MakeTrackClip(name)) engine::Resources::RegisterClip(name, std::move(clip));
    HandOverMusic();
}

BackgroundMusic::~BackgroundMusic() {
    stop_->store(true);
    if (tracks_.valid()) tracks_.wait();
}

void BackgroundMusic::Start() {
    if (tracks_.valid() || handedOver_) return;
    // One track after another on one worker: making them side by side would hold all their buffers at once.
    tracks_ = std::async(std::launch::async, [stop = stop_] {
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (const std::string& name : synth::TrackNames()) {
            if (stop->load()) break;
            if (auto clip = MakeTrackClip(name)) clips.push_back(std::move(clip));
        }
        return clips;
    });
}

bool BackgroundMusic::Poll() {
    if (handedOver_) return true;
    if (!tracks_.valid() || tracks_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    for (auto& clip : tracks_.get()) {
        const std::string name = clip->Name;
        engine::Resources::RegisterClip(name, std::move(clip));
    }
    HandOverMusic();
    handedOver_ = true;
    return true;
}

namespace {
engine::AudioSource* Source(engine::Scene& scene, engine::GameObject* parent, const char* clip, float volume = 1.f) {
    engine::GameObject* child = scene.CreateObject(clip, parent);
    auto* source = child->AddComponent<engine::AudioSource>();
    source->Clip = engine::Resources::LoadClip(clip);
    source->Volume = volume;
    return source;
}
}  // namespace

AudioManager* AddAudioManager(engine::Scene& scene, bool menuManager) {
    engine::GameObject* o = scene.CreateObject(menuManager ? "MenuAudioManager" : "AudioManager");
    auto* audio = o->AddComponent<AudioManager>();
    audio->menuManager = menuManager;
    audio->menuSound1 = Source(scene, o, "menuSound1", 0.6f);
    audio->levelComplete = Source(scene, o, "levelComplete");
    audio->pushTile = Source(scene, o, "pushTile", 0.8f);
    audio->colorChange = Source(scene, o, "colorChange");
    audio->teleport = Source(scene, o, "teleport");
    audio->touchPuzzleComplete = Source(scene, o, "touchPuzzleComplete");
    audio->resetLevel = Source(scene, o, "resetLevel");
    audio->touchTile = Source(scene, o, "touchTile", 0.8f);
    audio->coin0 = Source(scene, o, "coin0", 0.7f);
    audio->coin1 = Source(scene, o, "coin1", 0.7f);
    audio->coin2 = Source(scene, o, "coin2", 0.7f);
    audio->coin3 = Source(scene, o, "coin3", 0.7f);
    audio->present = Source(scene, o, "present");
    // Every step sounds: kept soft so that long walks do not tire the ear.
    audio->moveSound = Source(scene, o, "moveSound", 0.45f);
    audio->undo = Source(scene, o, "undo", 0.7f);
    audio->menuSound2 = Source(scene, o, "menuSound2", 0.6f);
    audio->menuSong = Source(scene, o, "menuSong");
    audio->gameSong = Source(scene, o, "gameSong");
    audio->notification = Source(scene, o, "notification");
    return audio;
}

SongPlayer* AddSongPlayer(engine::Scene& scene) {
    // Filled while inactive: the player decides on creation, and needs its tracks for that.
    engine::GameObject* o = scene.CreateObject("SongPlayer");
    o->SetActive(false);
    auto* player = o->AddComponent<SongPlayer>();
    player->menu = Source(scene, o, "menu");
    player->game = Source(scene, o, "game");
    player->game2 = Source(scene, o, "game2");
    o->SetActive(true);
    return player;
}

}  // namespace quorvel::content
