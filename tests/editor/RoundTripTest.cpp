// An author's round trip: paint a small level in the editor, Verify it, play it to the goal in the play
// scene, save it, then play the saved file by --level-file and have the level tool accept it.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorFixture.h"
#include "support/RunCommand.h"

namespace quorvel::test {
namespace {

namespace fs = std::filesystem;

// Output and exit status of a program of this build.
std::pair<std::string, int> RunProgram(const std::string& args) {
    return RunCommand(std::string(QUORVEL_BINARY_DIR) + "/" + args + " 2>&1");
}

class AuthorsRoundTrip : public EditorScene {
protected:
    void Paint(TileID tile, std::vector<Cell> cells) {
        Select(int(tile));
        for (Cell c : cells) Click(c.x, c.y);
    }
};

TEST_F(AuthorsRoundTrip, PaintVerifyPlaySaveAndPlayTheFile) {
    // 8 x 3: the key, then a teleporter over the wall to the door's side, the door, the goal; touch tiles
    // along the way.
    auto* sizer = Find<LevelEditor>();
    sizer->widthTextObject->GetComponent<engine::Text>()->Value = "8";
    sizer->heightTextObject->GetComponent<engine::Text>()->Value = "3";
    sizer->ChangeLevelDimensions();
    harness.Frame();
    ASSERT_EQ(Level().Length(), 24);
    Paint(TileID::wall, {{4, 0}, {4, 1}, {4, 2}, {6, 0}, {6, 2}});
    Paint(TileID::playerSpawn, {{1, 1}});
    Paint(TileID::key, {{2, 1}});
    Paint(TileID::teleporter, {{3, 1}, {5, 1}, {3, 1}, {5, 1}});  // two painted, then linked
    Paint(TileID::keyDoor, {{6, 1}});
    Paint(TileID::goal, {{7, 1}});
    Paint(TileID::touch, {{2, 0}, {2, 2}});
    ASSERT_TRUE(Level().TeleporterConnections());
    ASSERT_EQ(Level().TeleporterConnections()->size(), 1u);

    auto* tools = Find<EditorTools>();
    tools->Verify();
    ASSERT_TRUE(harness.RunUntil([&] { return !tools->Verifying(); }, 6000));
    ASSERT_EQ(tools->verifyText->Value, "Solvable in 4 moves");
    const std::string route = tools->Route();

    tools->Play();
    harness.Frame();
    ASSERT_TRUE(replay.WaitUntilReady());
    replay.Settle();
    Moves(route);
    ASSERT_TRUE(Completed());
    engine::ActiveScene().Find("BackToEditor")->GetComponent<engine::Button>()->OnPointerClick();
    harness.Frames(3);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::Editor);
    painter = Find<EditorPaintTiles>();

    auto* save = Find<SaveLevel>();
    save->levelName->Value = "Round Trip";
    save->SaveLevelJSON();
    ASSERT_EQ(save->outputText->Value, "\nSuccessfully wrote file to assets/levels/Round Trip");
    const std::string file = (fs::path(levels) / "Round Trip.txt").string();

    const auto [played, playStatus] = RunProgram("quorvel --headless --level-file '" + file + "' --moves " + route);
    EXPECT_EQ(playStatus, 0) << played;
    EXPECT_NE(played.find("\"completed\":true"), std::string::npos) << played;
    const auto [verified, verifyStatus] = RunProgram("quorvel-levels verify '" + file + "'");
    EXPECT_EQ(verifyStatus, 0) << verified;
    EXPECT_NE(verified.find("ok  par 4"), std::string::npos) << verified;
}

}  // namespace
}  // namespace quorvel::test
