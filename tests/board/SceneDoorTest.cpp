// Every way from one scene to the next clears the level state: a board left with moves made, a key taken and
// a touch tile lit, then each way out, and nothing of that board may remain.
#include <functional>

#include "board/BoardFixture.h"
#include "engine/Resources.h"
#include "game/flow/SceneDoor.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/UIManager.h"

namespace quorvel::test {
namespace {

struct WayOut {
    const char* name;
    std::function<void()> go;
    const char* scene;  // the scene it ends in
};

template <class T>
T* Probe() {
    return engine::ActiveScene().CreateObject("probe")->AddComponent<T>();
}

const WayOut WaysOut[] = {
    {"the door itself", [] { SceneDoor::Go(SceneNames::MainMenu); }, SceneNames::MainMenu},
    {"GameManager::RequestSceneChange", [] { GameManager::RequestSceneChange.Invoke(SceneNames::MainMenu); },
     SceneNames::MainMenu},
    {"a ChangeScene button", [] { Probe<ChangeScene>()->Change_Scene(SceneNames::MainMenu); }, SceneNames::MainMenu},
    {"a main menu entry",
     [] {
         auto* entry = Probe<PondrelMenuItem>();
         entry->sceneToLoad = SceneNames::MobilePackSelect;
         entry->OnPointerDown();
     },
     SceneNames::MobilePackSelect},
    {"a pack button", [] { Probe<LevelSelectPack>()->OnPointerDown(); }, SceneNames::MobileLevelSelect},
    {"LevelManager::ChangeLevel",
     [] {
         LevelManager::Instance().Pack = LevelPack::Easy;
         LevelManager::Instance().ChangeLevel(3);
     },
     SceneNames::GameMobile},
    {"LevelManager::GoToNextLevel",
     [] {
         LevelManager::Instance().Pack = LevelPack::Easy;
         LevelManager::Instance().currentLevelIndex = 2;
         LevelManager::Instance().GoToNextLevel();
     },
     SceneNames::GameMobile},
    {"a level outside the packs",
     [] {
         std::string error;
         EXPECT_TRUE(LevelManager::Instance().PlayOutsidePacks("own", LevelText({"#####", "#Su*#", "#####"}), &error))
             << error;
     },
     SceneNames::GameMobile},
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class SceneDoorTest : public BoardScene, public ::testing::WithParamInterface<WayOut> {};

TEST_P(SceneDoorTest, LeavesNothingOfTheBoardBehind) {
    const WayOut& way = GetParam();
    engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);  // the level changes read shipped levels
    EncryptedPrefs::SetInt("FirstPlay", 1);               // the menu entry then only opens pack choice
    // A key at (2,1), a touch tile in the token's own colour at (4,1), the goal out of reach.
    Play(LevelText({"########", "#Sk.u.*#", "########"}));
    Moves("RRR");
    LevelData& data = LevelData::Instance();
    ASSERT_EQ(data.PlayerMoves, 3);
    ASSERT_FALSE(data.DeadTriggersNew.empty()) << "the key was taken";
    ASSERT_FALSE(data.PlayerMoveStack.empty());

    way.go();
    ASSERT_TRUE(engine::SceneManager::LoadPending()) << way.name << " asked for no scene";
    ASSERT_TRUE(harness.RunUntil([&] { return !engine::SceneManager::LoadPending(); }, 10));
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), way.scene)
        << way.name << " did not reach " << way.scene;
    if (std::string(way.scene) == SceneNames::GameMobile) ASSERT_TRUE(replay.WaitUntilReady()) << way.name;

    EXPECT_EQ(data.PlayerMoves, 0) << way.name;
    EXPECT_TRUE(data.PlayerMoveStack.empty()) << way.name;
    EXPECT_TRUE(data.DeadTriggersNew.empty()) << way.name;
    // Whatever the level state names now stands in the scene shown; the left board's objects are gone.
    for (const auto& [cell, object] : data.Triggers) EXPECT_NE(object.Get(), nullptr) << way.name << ", cell " << cell;
    for (const auto& tile : data.TouchSolution) EXPECT_NE(tile.Get(), nullptr) << way.name;
    EXPECT_EQ(data.Triggers.empty(), std::string(way.scene) != SceneNames::GameMobile) << way.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SceneDoorTest, ::testing::ValuesIn(WaysOut), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

}  // namespace
}  // namespace quorvel::test
