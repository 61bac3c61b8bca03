// The real play scene on a small level drawn as text, with a real store in a temporary folder, driven by
// key presses through the replay driver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/MoveReplay.h"
#include "engine/Engine.h"
#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/board/LoadScene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/LevelManager.h"
#include "game/flow/RunState.h"
#include "game/player/Player.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SqliteStore.h"
#include "store/TempFolder.h"
#include "support/BoardPicture.h"
#include "support/RunFixture.h"

namespace quorvel::test {

struct Cell {
    int x, y;
};

// A level document from rows drawn top row first; links join two cells (source, destination).
inline std::string LevelText(const std::vector<std::string>& rows, const std::vector<std::pair<Cell, Cell>>& links = {}) {
    const int h = int(rows.size()), w = int(rows.front().size());
    const std::vector<int> cells = CellsOfPicture(rows);
    std::vector<Vector2f> connections;
    for (const auto& [a, b] : links) connections.push_back({float(a.x + a.y * w), float(b.x + b.y * w)});
    return WriteLevel(Level(cells, "fixture", w, h, connections));
}

class BoardScene : public RunFixture {
protected:
    static void SetUpTestSuite() { content::RegisterContent(); }

    void SetUp() override {
        engine::Platform::SetPersistentDataPath(folder.Path());
        store = std::make_unique<platform::SqliteStore>(folder.Path());
        // The harness came before the store: the run is reset again now that there is one.
        BeginRun(*store, cipher);
    }

    // Loads the level into the play scene and runs it until the token stands on its spawn.
    void Play(const std::string& levelText, const std::string& scene = SceneNames::GameMobile) {
        std::string error;
        ASSERT_TRUE(content::LoadLevelFromText("fixture", levelText, &error)) << error;
        harness.LoadScene(scene);
        ASSERT_TRUE(replay.WaitUntilReady()) << "the board never became ready";
        replay.Settle();
    }
    void Moves(const std::string& moves) { ASSERT_TRUE(replay.Play(moves)) << moves; }

    Player& Token() { return *replay.GetPlayer(); }
    std::pair<int, int> At() { return {Token().x, Token().y}; }
    LevelData& Level() { return LevelData::Instance(); }
    engine::GameObject* ObjectAt(int x, int y) {
        const auto& triggers = Level().Triggers;
        auto it = triggers.find(x + y * Level().LevelWidth);
        return it == triggers.end() ? nullptr : it->second.Get();
    }
    template <class T>
    T* At(int x, int y) {
        engine::GameObject* o = ObjectAt(x, y);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Completed() { return replay.GetCompleteHandler() && replay.GetCompleteHandler()->Completed; }

    TempFolder folder;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::SqliteStore> store;
    engine::Harness harness{1.f / 60.f};
    content::MoveReplay replay{harness};
};

}  // namespace quorvel::test
