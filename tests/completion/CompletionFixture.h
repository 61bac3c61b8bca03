// A completion handler in a small scene of its own, over a real SQLite store in a temporary folder, with
// game services and adverts that record what the game asked of them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/core/LevelData.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunState.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SqliteStore.h"
#include "store/TempFolder.h"
#include "support/RunFixture.h"

namespace quorvel::test {

// Every report, in the order made: "achievement <id>" and "score <id> <value>".
class RecordingGameServices final : public engine::IGameServicesClient {
public:
    std::vector<std::string> reports;

    void Initialize() override {}
    void Activate() override {}
    void EnableDebugLog(bool) override {}
    void Authenticate(ResultCallback callback) override { callback(true); }
    bool IsAuthenticated() override { return true; }
    void SignOut() override {}
    void ReportProgress(std::string_view id, double progress, ResultCallback callback) override {
        if (progress == 100.0) reports.push_back("achievement " + std::string(id));
        callback(true);
    }
    void ReportScore(std::int64_t score, std::string_view id, ResultCallback callback) override {
        reports.push_back("score " + std::string(id) + " " + std::to_string(score));
        callback(true);
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardsUI() override {}
};

class RecordingAdverts final : public engine::IAdvertService {
public:
    bool ready = true;
    int asked = 0, shown = 0;
    void Initialize(std::string_view) override {}
    bool IsReady() override {
        ++asked;
        return ready;
    }
    void Show() override { ++shown; }
};

class Completion : public RunFixture {
protected:
    static constexpr const char* kRig = "CompletionRig";

    static void SetUpTestSuite() {
        // The play scene's completion objects without the board: what ShowPanel shows, hides and fills.
        engine::SceneManager::Register(kRig, [](engine::Scene& scene) {
            engine::GameObject* board = scene.CreateObject("Board");
            engine::GameObject* game = scene.CreateObject("GameManager");
            auto* handler = game->AddComponent<LevelCompleteHandler>();
            game->AddComponent<GameManager>();
            engine::GameObject* panel = scene.CreateObject("Panel");
            panel->AddComponent<LevelCompleteAnimationEventCaller>();
            auto part = [&](const char* name, bool shown) {
                engine::GameObject* o = scene.CreateObject(name, panel);
                o->SetActive(shown);
                return o;
            };
            auto label = [&](const char* name) { return part(name, true)->AddComponent<engine::Text>(); };
            handler->board = board;
            handler->present = part("Present", true);  // shown, so that hiding it shows
            handler->spotLight = part("SpotLight", false);
            handler->coins = part("Coins", false);
            handler->coinsBonus = part("CoinsBonus", false);
            handler->adButton10 = part("AdButton10", true);
            handler->adButton20 = part("AdButton20", true);
            handler->levelPackAndIndex = label("PackAndIndex");
            handler->levelNameText = label("LevelName");
            handler->levelTimeTaken = label("Time");
            handler->levelTurnsTaken = label("Moves");
            handler->coinsText = label("CoinsText");
            panel->SetActive(false);
            handler->panel = panel;
        });
        // The menus are not part of this folder: stand-ins, so that a requested load can be seen to happen.
        for (const char* name : {SceneNames::MobilePackSelect, SceneNames::MobileLevelSelect})
            if (!engine::SceneManager::IsRegistered(name)) engine::SceneManager::Register(name, [](engine::Scene&) {});
    }

    void SetUp() override {
        engine::Platform::SetPersistentDataPath(folder.Path());
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
        store = std::make_unique<platform::SqliteStore>(folder.Path());
        // The harness came before the store: the run is reset again now that there is one.
        BeginRun(*store, cipher);
        engine::Services::SetGameServices(&services);
        engine::Services::SetAdverts(&adverts);
    }
    void TearDown() override {
        engine::Services::SetGameServices(nullptr);
        engine::Services::SetAdverts(nullptr);
        RunFixture::TearDown();
    }

    // A fresh play scene for the level, as the game loads one per level.
    LevelCompleteHandler& Rig(LevelPack pack, int index) {
        LevelManager::Instance().Pack = pack;
        LevelManager::Instance().currentLevelIndex = index;
        harness.LoadScene(kRig);
        return *engine::ActiveScene().FindObjectOfType<LevelCompleteHandler>(true);
    }
    // The level played on a fresh scene and completed with these moves and time.
    LevelCompleteHandler& Complete(LevelPack pack, int index, int moves, float time) {
        LevelCompleteHandler& handler = Rig(pack, index);
        const auto* entry = LevelNameData::Instance().GetLevelPack(pack).At(index);
        handler.ShowPanel(pack, index, entry ? entry->second : "", moves, time);
        return handler;
    }
    // A score already on record, without any completion around it.
    void Stored(LevelPack pack, int index, int moves, float time) {
        SaveManager::Instance().SaveLevelScoreData(index, moves, time, pack);
    }
    void StoreAllBut(LevelPack pack, int missing, int moves = 10, float time = 1.f) {
        const int n = Count(pack);
        for (int i = 0; i < n; ++i)
            if (i != missing) Stored(pack, i, moves, time);
    }
    static int Count(LevelPack pack) { return LevelNameData::Instance().GetLevelPack(pack).Count(); }
    static std::string Key(LevelPack pack, int index) { return LevelNameData::Instance().GetLevelPack(pack).KeyAt(index); }
    int Coins() { return SaveManager::Instance().Coins(); }
    // The stored text as a new run would read it: straight from the database file.
    std::string OnDisk(const std::string& key) {
        platform::SqliteStore second(folder.Path());
        auto stored = second.Get(cipher.Encipher(key));
        if (!stored) return "<absent>";
        return cipher.Decipher(*stored).value_or("<undecipherable>");
    }
    // The stored feed, as the next run reads it.
    void WriteFeed(const std::string& text) {
        std::ofstream(folder.File("weeklymetadata"), std::ios::binary) << text;
        engine::ResetRun();
    }

    TempFolder folder;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::SqliteStore> store;
    RecordingGameServices services;
    RecordingAdverts adverts;
    engine::Harness harness{1.f / 60.f};
};

}  // namespace quorvel::test
