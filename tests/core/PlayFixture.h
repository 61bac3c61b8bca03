// Shared fixture of the rule and board tests: a fresh engine, level state and store, levels drawn as text
// pictures, and small hand-built boards with the real board objects, token and sound player.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/StoreCipher.h"
#include "game/audio/AudioManager.h"
#include "game/board/LoadScene.h"
#include "game/board/Push.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/Teleporter.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/BoardEvents.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunState.h"
#include "game/player/Player.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "store/TempFolder.h"
#include "support/BoardPicture.h"
#include "support/ClearCipher.h"
#include "support/RunFixture.h"

namespace quorvel::test {

// Remembers the clip of every sound played, in order.
class RecordingAudio : public engine::HeadlessAudioDevice {
public:
    // The name is noted before the call goes on to the headless device, which supplies the
    // returned value. A null clip is noted as an empty name, so the list keeps one entry per call.
    int Play(const std::shared_ptr<engine::AudioClip>& clip, float volume, bool loop) override {
        played.push_back(clip ? clip->Name : "");
        return HeadlessAudioDevice::Play(clip, volume, loop);
    }
    // The comparison adds 1 for each exact match: after "undo", "teleport", "undo", Count("undo")
    // is 2.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& p : played) n += p == name;
        return n;
    }
    std::vector<std::string> played;
};

// The width comes from the first row, so there must be at least one row and the others should be
// as long. The last row drawn becomes y = 0.
inline Level LevelFromPicture(const std::vector<std::string>& rows, std::vector<Vector2f> links = {}) {
    Level level;
    level.levelHeight = static_cast<int>(rows.size());
    level.levelWidth = static_cast<int>(rows.front().size());
    level.levelDataBuffer = CellsOfPicture(rows);
    // The optional link list is always set, even when empty, so a level written from a picture
    // replaces earlier links instead of leaving them in place.
    level.teleporterConnections = std::move(links);
    level.name = "picture";
    return level;
}

class PlayFixture : public RunFixture {
protected:
    void SetUp() override {
        engine::Platform::SetMobile(false);
        engine::Platform::SetPersistentDataPath(data.Path());
        BeginRun(store, cipher);
        harness = std::make_unique<engine::Harness>(1.f / 60.f);  // whose engine resets the run again
        engine::Resources::SetAssetsRoot(assets.Path());
        std::filesystem::create_directories(std::filesystem::path(assets.Path()) / "levels");
        engine::Audio::SetDevice(&audio);
        engine::Log::Clear();
        InstallRuleHooks();
    }
    void TearDown() override {
        engine::Audio::SetDevice(nullptr);
        RunFixture::TearDown();
    }
    // Between the cases of a table: a new run over the same engine, with the token's rule hooks again.
    void NextCase() {
        RunFixture::NextCase();
        InstallRuleHooks();
    }

    void WriteResource(const std::string& key, const std::string& text) {
        std::ofstream(std::filesystem::path(assets.Path()) / "levels" / (key + ".txt"), std::ios::binary) << text;
    }
    // Loads a picture through the real loader, as the level change does.
    void Load(const std::vector<std::string>& rows, std::vector<Vector2f> links = {}) {
        Load(LevelFromPicture(rows, std::move(links)));
    }
    void Load(const Level& level) {
        WriteResource("Picture", WriteLevel(level));
        ASSERT_TRUE(LevelManager::LoadJSON("Picture", false));
    }
    int Index(int x, int y) const { return x + y * LevelData::Instance().LevelWidth; }
    int Cell(int x, int y) const { return LevelData::Instance().Item(Index(x, y)); }

    // ---- A hand-built board ---------------------------------------------------------------------
    // Every picture the board objects ask for, each named as asked.
    std::shared_ptr<engine::SpriteAtlas> MakeAtlas() {
        auto atlas = std::make_shared<engine::SpriteAtlas>();
        // Several requests can lead to the same name or to none, so repeated and empty names are
        // passed over and each sprite is added once.
        auto add = [&](const std::string& name) {
            if (name.empty() || atlas->Has(name)) return;
            auto s = std::make_shared<engine::Sprite>();
            s->Name = name;
            atlas->Add(s);
        };
        for (auto d : {Direction::up, Direction::right, Direction::down, Direction::left}) add(PushLitSpriteName(d));
        const TouchColor colours[] = {TouchColor::off, TouchColor::blue, TouchColor::pink, TouchColor::green,
                                      TouchColor::purple};
        for (auto s : colours)
            for (auto c : colours) add(TouchSpriteName(s, c));
        // Only tiles with two touch halves have the four double pictures, so the other ids are
        // skipped before their names are asked for.
        for (int id = 0; id < TileCount; ++id) {
            if (TouchHalvesOf(id) != 2) continue;
            const auto names = DoubleTouchSpriteNames(static_cast<TileID>(id));
            for (const auto& n : {names.off, names.left, names.right, names.lit}) add(n);
        }
        return atlas;
    }

    engine::AudioSource* Source(engine::GameObject* host, const std::string& name) {
        auto* source = host->AddComponent<engine::AudioSource>();
        source->Clip = std::make_shared<engine::AudioClip>();
        source->Clip->Name = name;
        // The samples are all zero, so the clip is silent but not empty. Its name is what
        // RecordingAudio counts.
        source->Clip->Samples.assign(882, 0);
        return source;
    }

    void MakeSoundPlayer() {
        auto* host = Scene().CreateObject("Audio");
        // The host stays inactive until every source is assigned, so the sound player does not
        // come to life with unfilled fields. Each clip bears its field's name, which is the name
        // tests count.
        host->SetActive(false);
        sounds = host->AddComponent<AudioManager>();
        sounds->levelComplete = Source(host, "levelComplete");
        sounds->pushTile = Source(host, "pushTile");
        sounds->colorChange = Source(host, "colorChange");
        sounds->teleport = Source(host, "teleport");
        sounds->touchPuzzleComplete = Source(host, "touchPuzzleComplete");
        sounds->resetLevel = Source(host, "resetLevel");
        sounds->touchTile = Source(host, "touchTile");
        sounds->moveSound = Source(host, "moveSound");
        sounds->undo = Source(host, "undo");
        host->SetActive(true);
    }

    engine::Text* Label(const std::string& name) {
        return Scene().CreateObject(name)->AddComponent<engine::Text>();
    }

    // The board must exist already, because the token is attached to it. As with the sound player,
    // the object is activated only after its fields are filled.
    void MakePlayer() {
        auto* object = Scene().CreateObject("Player");
        object->SetActive(false);
        player = object->AddComponent<Player>();
        // Each pair holds the address of a sprite field and its name, so the loop can assign
        // through the pointer.
        for (auto [field, name] : {std::pair{&player->playerPurple, "playerPurple"}, {&player->playerBlue, "playerBlue"},
                                   {&player->playerGreen, "playerGreen"}, {&player->playerPink, "playerPink"}}) {
            *field = std::make_shared<engine::Sprite>();
            (*field)->Name = name;
        }
        player->moveCounterText = Label("Moves");
        player->touchCounterText = Label("Touches");
        player->keyUIText = Label("Keys");
        player->cantMove1 = Scene().CreateObject("CantMove");
        player->cantMove1->SetActive(false);
        player->emission = object->AddComponent<engine::TrailRenderer>();
        player->animator = object->AddComponent<engine::Animator>();
        object->SetParent(board, false);
        object->SetActive(true);
    }

    // Board objects for every interactive cell, made by board construction's own factory.
    void PlaceTriggers() {
        LevelData& d = LevelData::Instance();
        // The map starts empty so that teleporters of an earlier board in the same test do not
        // remain. They are connected only after the loop, when both ends of each link have been
        // placed.
        d.Teleporters = TeleporterMap();
        for (int i = 0; i < d.Length(); ++i) {
            const auto t = static_cast<TileID>(d.Item(i));
            // This reverses Index: with a width of 3, cell 5 gives x = 5 % 3 = 2 and y = 5 / 3 =
            // 1.
            const int x = i % d.LevelWidth, y = i / d.LevelWidth;
            if (t == TileID::normal || t == TileID::wall || t == TileID::doNotDraw) continue;
            auto* o = Scene().CreateObject(TileName(static_cast<int>(t)), board);
            o->AddComponent<engine::SpriteRenderer>()->SpriteImage = atlas->GetSprite("launchUpLit");
            d.Triggers[i] = o;
            LoadScene::AddTrigger(o, i, x, y, atlas);
        }
        LoadScene::ConnectTeleporters();
    }

    // Completion handler and game state, the board root, the sound player, the token and the board objects.
    void Build(const std::vector<std::string>& rows, std::vector<Vector2f> links = {}) {
        Build(LevelFromPicture(rows, std::move(links)));
    }
    void Build(const Level& level) {
        Load(level);
        atlas = MakeAtlas();
        auto* flow = Scene().CreateObject("GameManager");
        handler = flow->AddComponent<LevelCompleteHandler>();
        game = flow->AddComponent<GameManager>();
        board = Scene().CreateObject("Board");
        handler->board = board;
        MakeSoundPlayer();
        MakePlayer();
        PlaceTriggers();
    }
    // Build, let the board objects have their first frame, then raise the board-ready event and run a frame.
    void Start(const std::vector<std::string>& rows, std::vector<Vector2f> links = {}) {
        Build(rows, std::move(links));
        harness->Frame();
        LoadCompleteEvent.Invoke();
        harness->Frame();
    }

    // The result is null when the cell has no entry, when its object is gone, or when the object
    // lacks the component. Tests use this to tell single touch tiles from double ones.
    template <class T>
    T* At(int x, int y) {
        auto& triggers = LevelData::Instance().Triggers;
        auto it = triggers.find(Index(x, y));
        return it == triggers.end() || !it->second ? nullptr : it->second->GetComponent<T>();
    }
    // Unlike At, this adds an empty entry to the map when the cell has none, so it is meant for
    // cells known to hold an object.
    engine::GameObject* ObjectAt(int x, int y) { return LevelData::Instance().Triggers[Index(x, y)].Get(); }
    std::string Shown(engine::GameObject* o) {
        auto* r = o->GetComponent<engine::SpriteRenderer>();
        return r && r->SpriteImage ? r->SpriteImage->Name : "<none>";
    }

    // One keyboard step: the key goes down for a frame and comes up in the next.
    void Step(engine::Key key) { harness->TapKey(key); }
    void Frames(int n) { harness->Frames(n); }
    engine::Scene& Scene() { return engine::ActiveScene(); }

    // Declared first and therefore destroyed last, the harness outlives the store and the audio
    // device below, which is why TearDown has to detach them beforehand.
    std::unique_ptr<engine::Harness> harness;
    engine::MemoryKeyValueStore store;
    ClearCipher cipher;
    TempFolder assets, data;
    RecordingAudio audio;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    // These pointers do not own their objects and stay null until Build, or a test's own set-up,
    // fills them.
    engine::GameObject* board = nullptr;
    Player* player = nullptr;
    GameManager* game = nullptr;
    LevelCompleteHandler* handler = nullptr;
    AudioManager* sounds = nullptr;
};

}  // namespace quorvel::test
