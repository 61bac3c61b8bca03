// Sound rules on the real SDL mixer (dummy output driver): which sound-effect player survives each scene
// change, music across scenes and level reloads, the coin sequence and its dropped fifth coin, muting.
#include <gtest/gtest.h>


#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>
#include <thread>
#include <cstdlib>
#include <map>
#include <memory>

#include "content/Sounds.h"
#include "synth/SynthEffects.h"
#include "synth/SynthMusic.h"
#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SongPlayer.h"
#include "game/audio/UIMute.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/Settings.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/sdl/MixerAudio.h"
#include "support/RunFixture.h"

namespace quorvel::test {
namespace {

using engine::AudioSource;
using engine::Harness;
using engine::SceneManager;

// A clip of a quiet tone; long enough that it is still playing while a test looks.
std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Name = name;
    clip->Channels = 1;
    clip->SampleRate = 44100;
    // Three seconds come to 132300 samples, one per frame because the clip is mono.
    clip->Samples.resize(size_t(seconds * 44100));
    // A step of 0.05 radians per sample repeats about every 126 samples, near 351 Hz; the peak of
    // 800 is a small part of the 16-bit range.
    for (size_t i = 0; i < clip->Samples.size(); ++i)
        clip->Samples[i] = std::int16_t(800 * std::sin(float(i) * 0.05f));
    return clip;
}

class AudioTest : public RunFixture {
protected:
    static void SetUpTestSuite() {
        // Must come before the mixer is opened, since SDL picks its driver when audio starts. The
        // last argument overrides a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(mixer.Open(&error)) << error;
    }
    static void TearDownTestSuite() { mixer.Close(); }

    void SetUp() override {
        engine::Audio::SetDevice(&mixer);
        BeginRun(store, cipher);
        for (const char* name : {"menuSound1", "levelComplete", "pushTile", "colorChange", "teleport",
                                 "touchPuzzleComplete", "resetLevel", "touchTile", "coin0", "coin1", "coin2",
                                 "coin3", "present", "moveSound", "undo", "menuSound2", "menuSong", "gameSong",
                                 "notification"})
            engine::Resources::RegisterClip(name, Tone(name, 3.f));
        for (const char* name : {"menu", "game", "game2"}) engine::Resources::RegisterClip(name, Tone(name, 5.f));
        auto menu = [](engine::Scene& scene) {
            content::AddAudioManager(scene, true);
            content::AddSongPlayer(scene);
        };
        auto play = [](engine::Scene& scene) {
            content::AddAudioManager(scene, false);
            content::AddSongPlayer(scene);
        };
        SceneManager::Register(SceneNames::MobilePackSelect, menu);
        SceneManager::Register(SceneNames::MobileLevelSelect, menu);
        SceneManager::Register(SceneNames::GameMobile, play);
        SceneManager::Register("Empty", [](engine::Scene&) {});
    }
    void TearDown() override {
        RunFixture::TearDown();
        engine::Audio::SetDevice(nullptr);
    }

    // A scene change as the game makes it: requested in a frame, applied at its end, settled in the next.
    void Go(const std::string& scene) {
        SceneManager::LoadScene(scene);
        h->Frame();
        h->Frame();
    }
    // A mute switch in the active scene, with its cross (shown while muted) as a child.
    static UIMute* MuteSwitch(const char* name, AudioType type) {
        engine::GameObject* o = engine::ActiveScene().CreateObject(name);
        auto* sw = o->AddComponent<UIMute>();
        sw->audioType = type;
        sw->X = engine::ActiveScene().CreateObject("X", o);
        return sw;
    }
    static int CoinPlays(AudioManager* a) {
        return a->coin0->PlayCount() + a->coin1->PlayCount() + a->coin2->PlayCount() + a->coin3->PlayCount();
    }

    static platform::MixerAudio mixer;
    engine::MemoryKeyValueStore store;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<Harness> h = std::make_unique<Harness>();
};
platform::MixerAudio AudioTest::mixer;

TEST_F(AudioTest, PlayReplacesTheMenuPlayerAndMenusKeepTheirs) {
    Go(SceneNames::MobilePackSelect);
    AudioManager* menuAudio = AudioManager::Instance();
    ASSERT_NE(menuAudio, nullptr);
    EXPECT_TRUE(menuAudio->menuManager);

    // Menu to menu: the same player carries on and the new scene's copy removes itself.
    Go(SceneNames::MobileLevelSelect);
    // The same address shows that the first player survived; the count of one on the next line
    // shows that the new scene's copy is gone and not merely unused.
    EXPECT_EQ(AudioManager::Instance(), menuAudio);
    EXPECT_EQ(engine::ActiveScene().FindObjectsOfType<AudioManager>().size(), 1u);

    // Into play: the menu player goes, the play scene's own one takes over.
    engine::Ref<AudioManager> oldMenu(menuAudio);
    Go(SceneNames::GameMobile);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_FALSE(AudioManager::Instance()->menuManager);
    EXPECT_FALSE(oldMenu);

    // A level reload keeps the play player; leaving play brings a menu player again.
    AudioManager* playAudio = AudioManager::Instance();
    Go(SceneNames::GameMobile);
    EXPECT_EQ(AudioManager::Instance(), playAudio);
    Go(SceneNames::MobilePackSelect);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_TRUE(AudioManager::Instance()->menuManager);
}

TEST_F(AudioTest, MusicFollowsScenesWithoutRestarting) {
    Go(SceneNames::MobilePackSelect);
    SongPlayer* songs = SongPlayer::Instance();
    ASSERT_NE(songs, nullptr);
    EXPECT_TRUE(songs->menu->IsPlaying());
    Go(SceneNames::MobileLevelSelect);
    EXPECT_EQ(SongPlayer::Instance(), songs);
    // The play count is checked because a restarted track would also report that it is playing.
    EXPECT_EQ(songs->menu->PlayCount(), 1) << "menu to menu must not restart the menu track";

    Go(SceneNames::GameMobile);
    EXPECT_FALSE(songs->menu->IsPlaying());
    EXPECT_TRUE(songs->game2->IsPlaying());
    Go(SceneNames::GameMobile);
    Go(SceneNames::GameMobile);
    EXPECT_EQ(songs->game2->PlayCount(), 1) << "the next level keeps the track running";
    EXPECT_FALSE(songs->game->IsPlaying());

    // The Bonus pack has its own track, which also runs on across reloads.
    LevelManager::Instance().Pack = LevelPack::Bonus;
    // The scene is the same as before and only the pack differs, so the player has to choose its
    // track again at each scene load, not just when moving between menu and play.
    Go(SceneNames::GameMobile);
    EXPECT_TRUE(songs->game->IsPlaying());
    EXPECT_FALSE(songs->game2->IsPlaying());
    Go(SceneNames::GameMobile);
    EXPECT_EQ(songs->game->PlayCount(), 1);

    Go(SceneNames::MobilePackSelect);
    EXPECT_FALSE(songs->game->IsPlaying());
    EXPECT_FALSE(songs->game2->IsPlaying());
    EXPECT_TRUE(songs->menu->IsPlaying());
    EXPECT_EQ(songs->menu->Volume, SongPlayer::kMenuVolume);
}

TEST_F(AudioTest, EachPackPlaysItsSongInPlay) {
    // The Bonus pack has a song of its own; every other pack, the weekly one included, shares the other.
    const struct {
        LevelPack pack;
        bool bonusSong;
    } cases[] = {{LevelPack::Easy, false},
                 {LevelPack::Medium, false},
                 {LevelPack::Hard, false},
                 {LevelPack::Bonus, true},
                 {LevelPack::Weekly, false}};
    Go(SceneNames::MobilePackSelect);
    SongPlayer* songs = SongPlayer::Instance();
    ASSERT_NE(songs, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(LevelPackName(c.pack));
        LevelManager::Instance().Pack = c.pack;
        Go(SceneNames::GameMobile);
        EXPECT_EQ(songs->game->IsPlaying(), c.bonusSong);
        EXPECT_EQ(songs->game2->IsPlaying(), !c.bonusSong);
        EXPECT_FALSE(songs->menu->IsPlaying());
        Go(SceneNames::MobilePackSelect);
        EXPECT_TRUE(songs->menu->IsPlaying());
    }
}

// Here the first scene is already a play scene, so the track is chosen when the player is created
// and not by a later change from the menu.
TEST_F(AudioTest, MusicPlayerMadeInPlayStartsThePacksTrack) {
    LevelManager::Instance().Pack = LevelPack::Bonus;
    Go(SceneNames::GameMobile);
    SongPlayer* songs = SongPlayer::Instance();
    ASSERT_NE(songs, nullptr);
    EXPECT_TRUE(songs->game->IsPlaying());
    EXPECT_FALSE(songs->menu->IsPlaying());
    EXPECT_TRUE(songs->game->Loop);
}

TEST(SoundEffects, MadeAheadOnAWorkerTheyAreTheEffectsMadeInPlace) {
    // The registry is global and may hold clips from other tests; without this, one of those could
    // be taken for a newly made effect.
    engine::Resources::Clear();
    content::RegisterSounds(false);  // nothing made ahead: made here
    // Shared pointers keep the first set of clips alive through the Clear that follows, so both
    // sets can be compared.
    std::map<std::string, std::shared_ptr<engine::AudioClip>> inPlace;
    for (const std::string& name : synth::SoundEffectNames()) inPlace[name] = engine::Resources::LoadClip(name);
    engine::Resources::Clear();
    content::MakeSoundEffectsAhead();
    content::RegisterSounds(true);
    for (const std::string& name : synth::SoundEffectNames()) {
        auto clip = engine::Resources::LoadClip(name);
        // Both sides must exist before they are compared, as either lookup may have given null.
        ASSERT_TRUE(clip && inPlace[name]) << name;
        EXPECT_EQ(clip->SampleRate, inPlace[name]->SampleRate) << name;
        // Sample for sample: making the effects on another thread must not change a single value.
        EXPECT_EQ(clip->Samples, inPlace[name]->Samples) << name;
    }
    for (const std::string& name : synth::TrackNames()) EXPECT_TRUE(engine::Resources::LoadClip(name)) << name;
    // Taken once: the next registration makes them again.
    engine::Resources::Clear();
    content::RegisterSounds(false);
    EXPECT_TRUE(engine::Resources::LoadClip(synth::SoundEffectNames().front()));
    engine::Resources::Clear();
}

TEST_F(AudioTest, CoinSoundsOverlapFourAtMostAndTheFifthIsDropped) {
    Go(SceneNames::GameMobile);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // No frame runs between the calls, so each finds the earlier sources still playing and has to
    // move on to another one.
    for (int i = 0; i < 4; ++i) audio->PlayCoinSound();
    for (AudioSource* coin : {audio->coin0, audio->coin1, audio->coin2, audio->coin3}) {
        EXPECT_TRUE(coin->IsPlaying());
        EXPECT_EQ(coin->PlayCount(), 1);
    }
    audio->PlayCoinSound();
    EXPECT_EQ(CoinPlays(audio), 4) << "a fifth coin while all four play is dropped";
    // The first free source takes the next one.
    audio->coin2->Stop();
    audio->PlayCoinSound();
    EXPECT_EQ(audio->coin2->PlayCount(), 2);
}

TEST_F(AudioTest, CoinSequenceSoundsAtOnceThenAfterGapsOfOneToEightSixtieths) {
    Go(SceneNames::GameMobile);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    audio->StartCoinSoundSequence(10);
    EXPECT_EQ(CoinPlays(audio), 1) << "the first coin sounds at once";
    // The gap is at least 1/60 s and at most 8/60 s: after 9 frames of 1/60 s the second has sounded.
    h->Frames(9);
    EXPECT_GE(CoinPlays(audio), 2);
    // The clips outlast the whole sequence here, so only four of the ten can sound.
    h->Frames(120);
    EXPECT_EQ(CoinPlays(audio), 4);
    // No routine left means the sequence ran to its end instead of waiting for a free source.
    EXPECT_EQ(engine::ActiveScene().RoutineCount(), 0u);
}

TEST_F(AudioTest, MutedSoundPlaysNothingAndStartsNoSequence) {
    Go(SceneNames::GameMobile);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    Settings::SetSoundMuted(true);
    audio->Play(audio->teleport);
    audio->PlayTouchSound();
    audio->PlayCoinSound();
    // Compared with a count taken beforehand, so the check does not depend on whether the scene
    // runs routines of its own.
    const size_t routines = engine::ActiveScene().RoutineCount();
    audio->StartCoinSoundSequence(10);
    EXPECT_EQ(engine::ActiveScene().RoutineCount(), routines);
    EXPECT_EQ(audio->teleport->PlayCount() + audio->touchTile->PlayCount() + CoinPlays(audio), 0);

    // Muting during a sequence silences the coins still to come.
    Settings::SetSoundMuted(false);
    audio->StartCoinSoundSequence(3);
    EXPECT_EQ(CoinPlays(audio), 1);
    Settings::SetSoundMuted(true);
    // Two gaps of at most 8 frames remain, so within 60 frames both later coins have had their
    // turn and were silent.
    h->Frames(60);
    EXPECT_EQ(CoinPlays(audio), 1);
}

// Unlike the coins, touches share one source: a second touch while the first still sounds starts
// it again instead of being dropped.
TEST_F(AudioTest, TouchSoundRestartsOnEveryTouch) {
    Go(SceneNames::GameMobile);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    audio->PlayTouchSound();
    audio->PlayTouchSound();
    EXPECT_EQ(audio->touchTile->PlayCount(), 2);
    EXPECT_TRUE(audio->touchTile->IsPlaying());
}

TEST_F(AudioTest, MusicMuteWorksThroughTheVolumesAndOnlyWithAPlayer) {
    // No music player: the switch stores nothing, but its cross still flips.
    Go("Empty");
    UIMute* sw = MuteSwitch("MusicSwitch", AudioType::Music);
    engine::GameObject* cross = sw->X;
    h->Frame();
    EXPECT_FALSE(cross->ActiveSelf());
    sw->ToggleMute();
    EXPECT_FALSE(Settings::MusicMuted());
    EXPECT_TRUE(cross->ActiveSelf());

    Go(SceneNames::GameMobile);
    SongPlayer* songs = SongPlayer::Instance();
    ASSERT_NE(songs, nullptr);
    Settings::SetMusicMuted(true);
    EXPECT_TRUE(Settings::MusicMuted());
    for (AudioSource* track : {songs->menu, songs->game, songs->game2}) EXPECT_EQ(track->Volume, 0.f);
    // Scene changes leave the volumes alone: muted music stays silent.
    Go(SceneNames::MobilePackSelect);
    EXPECT_EQ(songs->menu->Volume, 0.f);
    Settings::SetMusicMuted(false);
    EXPECT_EQ(songs->menu->Volume, SongPlayer::kMenuVolume);
    EXPECT_EQ(songs->game->Volume, SongPlayer::kGameVolume);
    EXPECT_EQ(songs->game2->Volume, SongPlayer::kGame2Volume);
}

TEST_F(AudioTest, StoredMusicMuteSilencesANewPlayerAndSoundSwitchStores) {
    EncryptedPrefs::SetInt("MusicMuted", 1);
    Go(SceneNames::MobilePackSelect);
    SongPlayer* songs = SongPlayer::Instance();
    ASSERT_NE(songs, nullptr);
    EXPECT_TRUE(songs->menu->IsPlaying());
    EXPECT_EQ(songs->menu->Volume, 0.f);

    UIMute* sw = MuteSwitch("SoundSwitch", AudioType::Sound);
    engine::GameObject* cross = sw->X;
    EncryptedPrefs::SetInt("SoundMuted", 1);
    h->Frame();
    EXPECT_TRUE(cross->ActiveSelf()) << "the cross shows a stored mute on the first frame";
    sw->OnPointerDown();
    EXPECT_FALSE(Settings::SoundMuted());
    EXPECT_FALSE(cross->ActiveSelf());
}

// A stereo stream whose every sample says where it is: frame f of the loop is (f + 1, -(f + 1)).
class CountingStream final : public engine::ClipStream {
public:
    explicit CountingStream(std::size_t frames) : frames_(frames) {}
    std::size_t Frames() const override { return frames_; }
    std::unique_ptr<engine::ClipReader> Open() const override {
        // Each Open gives a reader with its own position starting at 0. It copies the frame count
        // and so does not depend on the stream object. The count must be above zero for the wrap
        // and at most 32767 for the values to fit 16 bits.
        struct Reader final : engine::ClipReader {
            std::size_t frames, at = 0;
            explicit Reader(std::size_t n) : frames(n) {}
            void Read(std::int16_t* out, std::size_t n) override {
                for (std::size_t i = 0; i < n; ++i, at = (at + 1) % frames) {
                    // Counting from 1 keeps zero out of the stream, so silence can be told from
                    // sound. With 3000 frames, position 2999 gives 3000, then wraps to 0 and gives
                    // 1.
                    out[2 * i] = std::int16_t(at + 1);
                    // The right channel is the negative of the left, so swapped channels or a
                    // shift by one sample show up as wrong values.
                    out[2 * i + 1] = std::int16_t(-std::int16_t(at + 1));
                }
            }
            std::size_t Position() const override { return at; }
        };
        return std::make_unique<Reader>(frames_);
    }

private:
    std::size_t frames_;
};

// What the mixer sends to the (dummy) device, collected after mixing.
std::mutex heardLock;
std::vector<std::int16_t> heard;
void Listen(const std::int16_t* s, std::size_t samples) {
    std::lock_guard<std::mutex> lock(heardLock);
    heard.insert(heard.end(), s, s + samples);
}

TEST_F(AudioTest, StreamedClipsPlayTheirSamplesExactlyAcrossTheLoopAndLetGoWhenStopped) {
    mixer.StopAll();  // nothing else in the mix
    mixer.Update(0.f);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Name = "counting";
    clip->Stream = std::make_shared<CountingStream>(3000);  // shorter than a few device blocks
    EXPECT_NEAR(clip->Length(), 3000 / 44100.f, 1e-6);
    {
        std::lock_guard<std::mutex> lock(heardLock);
        heard.clear();
    }
    mixer.SetListener(Listen);
    const int voice = mixer.Play(clip, 1.f, true);
    ASSERT_NE(voice, 0);
    EXPECT_EQ(mixer.StreamPlays(), 1u);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(heardLock);
            if (heard.size() >= 2 * 12000) break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the dummy device stopped asking for sound";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.SetListener(nullptr);
    {
        // Silence until the play starts, then the counting from its first frame on, looping, no sample lost.
        std::lock_guard<std::mutex> lock(heardLock);
        std::size_t start = 0;
        while (start < heard.size() && heard[start] == 0) ++start;
        ASSERT_LT(start + 2 * 9000, heard.size());
        EXPECT_EQ(start % 2, 0u);
        std::size_t wrong = 0;
        for (std::size_t f = 0; f < 9000; ++f) {
            const std::int16_t want = std::int16_t(f % 3000 + 1);
            wrong += heard[start + 2 * f] != want || heard[start + 2 * f + 1] != -want;
        }
        EXPECT_EQ(wrong, 0u);
    }
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.Update(0.f);
    EXPECT_EQ(mixer.StreamPlays(), 0u) << "a stopped stream's reader is let go";

    // A play that does not loop ends after one pass.
    const int once = mixer.Play(clip, 1.f, false);
    ASSERT_NE(once, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.IsPlaying(once) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.IsPlaying(once));
    mixer.Update(0.f);
    EXPECT_EQ(mixer.StreamPlays(), 0u);
}

}  // namespace
}  // namespace quorvel::test
