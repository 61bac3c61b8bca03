// Sound content: the synthesized clips, and the objects that play them in each scene.
#include "content/Sounds.h"

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "synth/SynthEffects.h"
#include "synth/SynthEngine.h"
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SongPlayer.h"

namespace quorvel::content {

namespace {
// Carries the effect clips from the worker started by MakeSoundEffectsAhead to RegisterSounds,
// which takes them out and leaves the future invalid again. Its valid() state is therefore the
// only record that a batch is waiting. No lock guards it, so both functions belong on the same
// thread.
std::future<std::vector<std::shared_ptr<engine::AudioClip>>> effectsAhead;
}  // namespace

void MakeSoundEffectsAhead() {
    if (effectsAhead.valid()) return;
    // Pure computation: the worker touches nothing of the game, the clips are registered on the game thread.
    effectsAhead = std::async(std::launch::async, [] {
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (const std::string& name : synth::SoundEffectNames())
            if (auto s = synth::MakeSoundEffect(name)) {
                auto clip = std::make_shared<engine::AudioClip>();
                clip->Name = s->Name;
                clip->SampleRate = s->SampleRate;
                clip->Channels = s->Channels;
                // The sample buffer is moved rather than copied; s is local to this pass and is
                // not read again.
                clip->Samples = std::move(s->Samples);
                clips.push_back(std::move(clip));
            }
        return clips;
    });
}

namespace {
// Silence of a given length.
class SilentStream final : public engine::ClipStream {
public:
    explicit SilentStream(std::size_t frames) : frames_(frames) {}
    std::size_t Frames() const override { return frames_; }
    std::unique_ptr<engine::ClipReader> Open() const override {
        struct Reader final : engine::ClipReader {
            std::size_t frames, at = 0;
            explicit Reader(std::size_t n) : frames(n) {}
            void Read(std::int16_t* out, std::size_t n) override {
                std::fill(out, out + n, std::int16_t(0));
                at = frames ? (at + n) % frames : 0;
            }
            std::size_t Position() const override { return at; }
        };
        return std::make_unique<Reader>(frames_);
    }

private:
    std::size_t frames_;
};
}  // namespace

void RegisterSilentSounds() {
    for (const std::string& name : synth::SoundEffectNames()) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->Name = name;
        clip->SampleRate = synth::kSampleRate;
        clip->Channels = 1;
        clip->Stream = std::make_shared<SilentStream>(synth::SoundEffectFrames(name));
        engine::Resources::RegisterClip(name, std::move(clip));
    }
}

void RegisterSounds(bool withMusic) {
    // With no batch started, or once one has been taken, the synth version does the whole job on
    // the calling thread.
    if (!effectsAhead.valid()) return synth::RegisterSounds(withMusic);
    // get() blocks until the worker is done, so calling this early costs a wait, not missing
    // effects. The returned vector lives until the loop ends.
    for (auto& clip : effectsAhead.get()) {
        // Copied first, because the call below moves the clip away and the order in which its
        // arguments are evaluated is unspecified.
        const std::string name = clip->Name;
        engine::Resources::RegisterClip(name, std::move(clip));
    }
    if (withMusic)
        for (const std::string& name : synth::TrackNames())
            if (auto clip = synth::MakeTrackClip(name)) engine::Resources::RegisterClip(name, std::move(clip));
}

namespace {
// The clip string names both the child object and the resource, which is looked up once, here, so
// effects must be registered before the scene's sources are made.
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
    auto source = [&](const char* slot) { return Source(scene, o, slot, synth::EffectVolume(slot)); };
    audio->menuSound1 = source("menuSound1");
    audio->levelComplete = source("levelComplete");
    audio->pushTile = source("pushTile");
    audio->colorChange = source("colorChange");
    audio->teleport = source("teleport");
    audio->touchPuzzleComplete = source("touchPuzzleComplete");
    audio->resetLevel = source("resetLevel");
    audio->touchTile = source("touchTile");
    audio->coin0 = source("coin0");
    audio->coin1 = source("coin1");
    audio->coin2 = source("coin2");
    audio->coin3 = source("coin3");
    audio->present = source("present");
    audio->moveSound = source("moveSound");
    audio->undo = source("undo");
    audio->menuSound2 = source("menuSound2");
    audio->menuSong = source("menuSong");
    audio->gameSong = source("gameSong");
    audio->notification = source("notification");
    return audio;
}

SongPlayer* AddSongPlayer(engine::Scene& scene) {
    // Filled while inactive: the player decides on creation, and needs its tracks for that.
    engine::GameObject* o = scene.CreateObject("SongPlayer");
    o->SetActive(false);
    auto* player = o->AddComponent<SongPlayer>();
    // A track not registered yet leaves its source's Clip empty, which is what HandOverMusic looks
    // for when the music is ready.
    player->menu = Source(scene, o, "menu");
    player->game = Source(scene, o, "game");
    player->game2 = Source(scene, o, "game2");
    o->SetActive(true);
    return player;
}

}  // namespace quorvel::content
