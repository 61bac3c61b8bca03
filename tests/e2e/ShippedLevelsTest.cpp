// Every shipped level, solved by the level tools and played to completion through the real play scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardFixture.h"
#include "leveldoc/Level.h"
#include "game/core/LevelNameData.h"
#include "solver/Verify.h"

namespace quorvel::test {
namespace {

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> keys;
    const std::filesystem::path dir = std::filesystem::path(QUORVEL_ASSETS_DIR) / "levels";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".txt" && entry.path().stem() != "Default")
            keys.push_back(entry.path().stem().string());
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string ReadLevel(const std::string& key) {
    std::ifstream in(std::filesystem::path(QUORVEL_ASSETS_DIR) / "levels" / (key + ".txt"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedLevel : public BoardScene, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedLevel, SolverSolutionCompletesInTheRealGame) {
    const std::string key = GetParam();
    const std::string text = ReadLevel(key);
    const solver::LevelReport report = solver::VerifyText(key, text);
    ASSERT_EQ(report.status, solver::LevelReport::Status::ok) << report.Line();
    const std::string& moves = report.solution.moves;

    Play(text);
    Moves(moves);
    EXPECT_TRUE(Completed()) << key << ": " << content::ToJson(replay.State()) << " after " << moves;
    EXPECT_EQ(Level().PlayerMoves, static_cast<int>(moves.size())) << key << " " << moves;
}

// The game's rules and the solver's model agree on every move refused too, not only on the ones a
// solution makes: at each position along the solution, each direction is open in both or in neither.
// (A bound off by one at the board's edge walked the token off the board in the game alone.)
TEST_P(ShippedLevel, GameAndSolverRefuseTheSameMovesAlongTheSolution) {
    const std::string key = GetParam();
    const std::string text = ReadLevel(key);
    const solver::LevelReport report = solver::VerifyText(key, text);
    ASSERT_EQ(report.status, solver::LevelReport::Status::ok) << report.Line();
    const auto level = ParseLevel(text, nullptr);
    ASSERT_TRUE(level);
    const auto board = solver::CompileBoard(*level, nullptr);
    ASSERT_TRUE(board);
    const solver::Model model(*board);
    solver::State state = model.Start();

    Play(text);
    const std::string& moves = report.solution.moves;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        std::vector<Direction> open;
        Token().controller.CheckAllDirectionsValid(open);
        for (const Direction d : {Direction::up, Direction::right, Direction::down, Direction::left}) {
            solver::State next;
            const bool solverOpen = model.Step(state, d, next) != solver::StepResult::invalid;
            const bool gameOpen = std::find(open.begin(), open.end(), d) != open.end();
            EXPECT_EQ(gameOpen, solverOpen) << key << " after " << moves.substr(0, i) << ": move "
                                            << solver::MoveChar(d) << " at cell " << model.Cell(state);
        }
        solver::State next;
        ASSERT_NE(model.Step(state, solver::MoveOfChar(moves[i]), next), solver::StepResult::invalid);
        state = next;
        replay.Step(moves[i]);
        ASSERT_EQ(Token().X() + Token().Y() * Level().LevelWidth, model.Cell(state)) << key << " after " << moves.substr(0, i + 1);
        if (Completed()) break;
    }
}

// Every key of the four built-in packs has its document, and every board fits a phone held upright.
TEST(ShippedSet, EveryPackKeyHasAPhoneSizedBoard) {
    const LevelNameData names(::testing::TempDir());
    int count = 0;
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus}) {
        const LevelMap& map = names.GetLevelPack(pack);
        for (int i = 0; i < map.Count(); ++i, ++count) {
            const std::string key = map.KeyAt(i);
            const std::string text = ReadLevel(key);
            ASSERT_FALSE(text.empty()) << key << " has no document";
            std::string error;
            const auto level = ParseLevel(text, &error);
            ASSERT_TRUE(level) << key << ": " << error;
            EXPECT_TRUE(level->levelWidth >= 5 && level->levelWidth <= 12) << key << " is " << level->levelWidth << " wide";
            EXPECT_TRUE(level->levelHeight >= 5 && level->levelHeight <= 16) << key << " is " << level->levelHeight << " high";
        }
    }
    EXPECT_EQ(count, 100);
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "level_" + name;
                         });

}  // namespace
}  // namespace quorvel::test
