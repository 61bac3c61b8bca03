// A real SQLite store in a temporary folder behind the encrypted layer, and a fresh catalogue and SaveManager.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/LevelNameData.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SqliteStore.h"
#include "store/TempFolder.h"
#include "support/RunFixture.h"

namespace quorvel::test {

class SaveFixture : public RunFixture {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(folder.Path());
        OpenStore();
        BeginRun(*store, cipher);
    }
    // Closes and reopens the database file, as a new run of the game would.
    void OpenStore() {
        engine::Prefs::SetStore(nullptr);
        store.reset();
        store = std::make_unique<platform::SqliteStore>(folder.Path());
        engine::Prefs::SetStore(store.get());
    }
    // As a new start does: the database file reopened, the cipher given again (which reports damaged entries
    // afresh), the run reset.
    void NewRun() {
        OpenStore();
        EncryptedPrefs::Init(&cipher);
        engine::ResetRun();
    }
    // The stored feed, as the next run reads it.
    void WriteFeed(const std::string& text) {
        std::ofstream(folder.File("weeklymetadata"), std::ios::binary) << text;
        engine::ResetRun();
    }
    // Completes a level by storing its score, as the completion handler does.
    void Complete(LevelPack pack, int index, int moves = 10, float time = 5.f) {
        SaveManager::Instance().SaveLevelScoreData(index, moves, time, pack);
    }
    void CompleteAll(LevelPack pack) {
        const int n = LevelNameData::Instance().GetLevelPack(pack).Count();
        for (int i = 0; i < n; ++i) Complete(pack, i);
    }
    std::string Raw(const std::string& key) { return store->Get(cipher.Encipher(key)).value_or("<absent>"); }

    TempFolder folder;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::SqliteStore> store;
    SaveManager& save = (EncryptedPrefs::Init(&cipher), SaveManager::Instance());
};

}  // namespace quorvel::test
