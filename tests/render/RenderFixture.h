// The real play scene on a level, with the game's content and an in-memory store; optionally a real GL window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "content/MoveReplay.h"
#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/Settings.h"
#include "platform/crypto/NettleCipher.h"
#include "support/RunFixture.h"

namespace quorvel::test {

class PlayFixture : public RunFixture {
protected:
    void SetUp() override {
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
        static bool registered = false;
        if (!registered) content::RegisterContent();
        registered = true;
        BeginRun(store, cipher);
        // Shapes drift over the background; the pixel checks want it plain.
        Settings::SetBackgroundShapesDisabled(true);
    }
    // Opens the play scene on a level document given as text, and runs until the token stands on the board.
    bool Open(const std::string& key, const std::string& text) {
        std::string error;
        if (!content::LoadLevelFromText(key, text, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        harness->LoadScene(SceneNames::GameMobile);
        content::MoveReplay replay(*harness);
        return replay.WaitUntilReady();
    }
    bool OpenShipped(const std::string& key) {
        auto text = engine::Resources::LoadText("levels/" + key);
        if (!text) {
            ADD_FAILURE() << "no level " << key;
            return false;
        }
        return Open(key, *text);
    }

    engine::MemoryKeyValueStore store;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<engine::Harness> harness = std::make_unique<engine::Harness>();
};

// A level of width x height cells: a wall border, floor inside, the spawn near the lower-left corner, and
// `objects` interactive cells (keys, drops and push-free touch tiles) spread over the floor.
std::string MakeLevel(int width, int height, int objects);

}  // namespace quorvel::test
