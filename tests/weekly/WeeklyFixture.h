// A data folder with a real store, and the reader run in a headless engine until its downloads end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/Harness.h"
#include "engine/Http.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "game/core/LevelNameData.h"
#include "game/save/EncryptedPrefs.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SqliteStore.h"
#include "store/TempFolder.h"
#include "support/RunFixture.h"

namespace quorvel::test {

// A level that the level reader accepts, small enough to write inline.
inline const char* const kWeeklyLevel =
    R"({"levelDataBuffer":[2,2,2,2,0,2,2,5,2],"teleporterConnections":[],"name":"small","levelWidth":3,"levelHeight":3})";

class WeeklyFixture : public RunFixture {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(data.Path());
        store = std::make_unique<platform::SqliteStore>(data.Path());
        BeginRun(*store, cipher);
        engine::SceneManager::Register("WeeklyTest", [this](engine::Scene& scene) {
            reader = scene.CreateObject("WeeklyLevelMetadataReader")->AddComponent<WeeklyLevelMetadataReader>();
            reader->metadataUri = feedUrl;
        });
    }
    void TearDown() override {
        harness.reset();
        engine::Http::SetClient(nullptr);
        RunFixture::TearDown();
    }

    // One start of the game: the reader runs from its first frame until every transfer has ended. The
    // frames are real-time paced a little so that the transfers' own timeouts, not a frame count, end them.
    WeeklyUpdateReport Run(const std::string& url, double boundSeconds = 30) {
        feedUrl = url;
        harness = std::make_unique<engine::Harness>();
        harness->LoadScene("WeeklyTest");
        const auto start = std::chrono::steady_clock::now();
        while (!reader->Finished()) {
            harness->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(boundSeconds)) {
                ADD_FAILURE() << "the reader was still busy after " << boundSeconds << " s";
                break;
            }
        }
        return reader->Report();
    }

    std::string DataFile(const std::string& name) const { return data.File(name); }
    std::string Read(const std::string& name) const {
        std::ifstream in(data.File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return in ? text.str() : std::string("<absent>");
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(data.File(name)).parent_path());
        std::ofstream(data.File(name), std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(data.File(name)); }
    // Files whose names start with the download's temporary prefix, anywhere in the data folder.
    int TemporaryFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(data.Path()))
            if (e.path().filename().string().rfind(".download-", 0) == 0) ++n;
        return n;
    }
    std::string Stored(const std::string& key) const { return EncryptedPrefs::GetString(key, "<absent>"); }

    TempFolder data;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<engine::Harness> harness;
    WeeklyLevelMetadataReader* reader = nullptr;
    std::string feedUrl;
};

}  // namespace quorvel::test
