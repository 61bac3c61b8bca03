// The level cursor: names by position, level changes and the end of a pack, with a fixture level folder.
#include <filesystem>

#include "SaveFixture.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;
using engine::SceneManager;

// Moves the level cursor through built-in packs and a weekly feed, then checks which level was
// loaded and which scene was asked for. SetUp puts the cursor on the first Easy level, tests move
// it, and SceneAfterLoad carries out the scene change, which stays queued until then. Built-in
// levels are read from a temporary assets folder and weekly ones from the data folder, so a level
// loads only if the test wrote its file.
constexpr const char* SmallLevel = R"({"levelDataBuffer":[2,2,2,2,0,2,2,5,2],"name":"small","levelWidth":3,"levelHeight":3})";

class Cursor : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        previousRoot = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(folder.File("assets"));
        fs::create_directories(folder.File("assets/levels"));
        fs::create_directories(folder.File("levels"));
        for (const char* name : {SceneNames::GameMobile, SceneNames::MobilePackSelect, SceneNames::DesktopPackSelect, SceneNames::MobileLevelSelect})
            SceneManager::Register(name, [](engine::Scene&) {});
    }
    void TearDown() override {
        engine::Resources::SetAssetsRoot(previousRoot);
        SaveFixture::TearDown();
    }
    void Resource(const std::string& key, const std::string& text = SmallLevel) {
        std::ofstream(folder.File("assets/levels/" + key + ".txt")) << text;
    }
    // The scene a deferred load will bring, after letting it happen.
    std::string SceneAfterLoad() {
        if (!SceneManager::LoadPending()) return "<none>";
        SceneManager::ApplyPendingLoad();
        return SceneManager::ActiveSceneName();
    }

    std::string previousRoot;
    LevelManager& manager = LevelManager::Instance();
};

TEST_F(Cursor, NamesAndKeysByPosition) {
    manager.currentLevelIndex = 3;
    EXPECT_EQ(manager.CurrentLevelName(), "A Trail");
    EXPECT_EQ(manager.CurrentLevelKey(), "touch0");
    manager.Pack = LevelPack::Bonus;
    manager.currentLevelIndex = 45;
    EXPECT_EQ(manager.CurrentLevelName(), "");  // outside the pack: nothing, not a crash
}

TEST_F(Cursor, ChangeLevelLoadsTheFileAndTheMobilePlayScene) {
    Resource("touch0");
    manager.ChangeLevel(3);
    EXPECT_EQ(manager.CurrentLevelIndex(), 3);
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
    EXPECT_EQ(SceneAfterLoad(), SceneNames::GameMobile);  // MOBILE_DEBUG: also on a desktop
}

TEST_F(Cursor, ChangeLevelStopsWhenTheLevelCannotLoad) {
    manager.ChangeLevel(2);  // no "Door" in the fixture folder
    EXPECT_EQ(SceneAfterLoad(), "<none>");
    // Easy ends at index 16, so 99 stops for lack of a level, not for lack of a file.
    manager.ChangeLevel(99);
    EXPECT_EQ(SceneAfterLoad(), "<none>");
}

TEST_F(Cursor, NextLevelReloadsTheSameScene) {
    Resource("100");
    // GoToNextLevel also raises a flag on the GameManager, so this scene needs a real one,
    // registered before the load that builds it.
    SceneManager::Register(SceneNames::GameMobile, [](engine::Scene& scene) { scene.CreateObject("game")->AddComponent<GameManager>(); });
    SceneManager::LoadSceneNow(SceneNames::GameMobile);
    ASSERT_NE(GameManager::Instance(), nullptr);
    GameManager::Instance()->Inbetweenlevels = false;
    manager.Pack = LevelPack::Bonus;
    // Bonus has 45 levels, so 43 to 44 is the last step that stays inside the pack.
    manager.currentLevelIndex = 43;
    manager.GoToNextLevel();
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels);
    EXPECT_EQ(manager.currentLevelIndex, 44);
    EXPECT_EQ(LevelData::Instance().LevelHeight, 3);
    EXPECT_EQ(SceneAfterLoad(), SceneNames::GameMobile);
}

TEST_F(Cursor, TheEndOfAPackReturnsToPackChoice) {
    SceneManager::LoadSceneNow(SceneNames::GameMobile);
    manager.currentLevelIndex = 16;
    manager.GoToNextLevel();
    EXPECT_EQ(manager.currentLevelIndex, 17);  // left one past the last level
    EXPECT_EQ(SceneAfterLoad(), SceneNames::MobilePackSelect);
}

TEST_F(Cursor, WeeklyLevelsComeFromTheDataFolder) {
    // The feed comes first, because WriteFeed rebuilds the catalogue that gives index 0 its file
    // and name.
    WriteFeed(R"({"data":[{"filename":"wk1","levelname":"Week One"},{"filename":"wk2","levelname":"Week Two"}]})");
    // Weekly files are stored under the bare feed name, without the .txt that Resource adds.
    std::ofstream(folder.File("levels/wk1")) << SmallLevel;
    manager.Pack = LevelPack::Weekly;
    manager.ChangeLevel(0);
    EXPECT_EQ(manager.CurrentLevelName(), "Week One");
    EXPECT_EQ(SceneAfterLoad(), SceneNames::GameMobile);
    // The second file was never downloaded: the level state sends the player back to pack choice.
    SceneManager::LoadSceneNow(SceneNames::GameMobile);
    manager.GoToNextLevel();
    EXPECT_EQ(SceneAfterLoad(), SceneNames::MobilePackSelect);
}

}  // namespace
}  // namespace quorvel::test
