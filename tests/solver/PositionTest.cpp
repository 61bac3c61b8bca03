// The solver as the game uses it: answers equal to the level tool's, searches from mid-level positions,
// the hint, the bounds and the worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelPicture.h"
#include "support/RunCommand.h"
#include "solver/Background.h"
#include "solver/Position.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string and no error, so the caller has to judge the
// text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A text that does not parse and a level that does not compile both come back as nullopt. The
// reasons are dropped with the nullptr arguments, so callers assert on the result and print the
// key themselves.
std::optional<solver::Board> ShippedBoard(const std::string& key) {
    const auto level = ParseLevel(ReadFile(fs::path(QUORVEL_ASSETS_DIR) / "levels" / (key + ".txt")), nullptr);
    if (!level) return std::nullopt;
    return solver::CompileBoard(*level, nullptr);
}

// The shell sees `args` as written, so a caller quotes its own paths. Error output is merged into
// the normal output, which puts the tool's complaints into the message of a failing check.
std::string RunTool(const std::string& args) {
#ifdef QUORVEL_TOOL_RUNNER
    // A cross build runs the tool through its emulator (the shell that popen starts is the host's).
    const std::string command = std::string(QUORVEL_TOOL_RUNNER " ") + QUORVEL_BINARY_DIR + "/quorvel-levels " + args + " 2>&1";
#else
    const std::string command = std::string(QUORVEL_BINARY_DIR) + "/quorvel-levels " + args + " 2>&1";
#endif
    return test::RunCommand(command).first;
}

TEST(SolverLibrary, GivesTheLevelToolsAnswerOnEveryShippedLevel) {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVEL_ASSETS_DIR) / "levels")) {
        if (entry.path().extension() != ".txt" || entry.path().stem() == "Default") continue;
        const auto board = ShippedBoard(entry.path().stem().string());
        ASSERT_TRUE(board) << entry.path();
        const solver::Solution s = solver::Solve(*board);
        const std::string tool = RunTool("solve '" + entry.path().string() + "'");
        // The closing newline makes the match exact at its end: without it a tool answer of RRU
        // would pass for an expected RR.
        EXPECT_NE(tool.find("solution " + s.moves + "\n"), std::string::npos) << entry.path() << "\n" << tool;
        ++compared;
    }
    // Guards against a loop that compared next to nothing, which would otherwise pass.
    EXPECT_GT(compared, 50);
}

TEST(SolverLibrary, PositionsAndStatesConvertBothWays) {
    for (const char* key : {"Door", "Color0", "touch2", "Plus"}) {
        const auto board = ShippedBoard(key);
        ASSERT_TRUE(board) << key;
        const solver::Solution s = solver::Solve(*board);
        ASSERT_TRUE(s.solved) << key;
        const solver::Model model(*board);
        // Every state along the route, as a position, names the same state again.
        solver::State st = model.Start();
        // Stops one move short, because the last move returns `completed` and not `moved`. Writing
        // the bound as i + 1 < size also avoids size() - 1, which would wrap round for an empty
        // route.
        for (std::size_t i = 0; i + 1 < s.moves.size(); ++i) {
            solver::State next;
            ASSERT_EQ(model.Step(st, solver::MoveOfChar(s.moves[i]), next), solver::StepResult::moved);
            st = next;
            std::string error;
            const auto again = solver::StateOf(*board, solver::PositionOf(*board, st), &error);
            ASSERT_TRUE(again) << key << " after " << i + 1 << ": " << error;
            EXPECT_EQ(again->words, st.words) << key << " after " << i + 1;
        }
    }
}

TEST(SolverLibrary, PositionsThatDoNotFitTheBoardAreRefused) {
    const auto board = solver::CompileBoard(testing::LevelFromPicture({"######", "#SkD*#", "######"}), nullptr);
    ASSERT_TRUE(board);
    struct Case {
        const char* what;
        solver::Position p;
    } cases[] = {
        {"off the board", {.cell = 99}},
        {"one past the last cell", {.cell = 18}},  // 6 x 3 cells: 0 to 17
        {"before the first cell", {.cell = -1}},
        {"on a wall", {.cell = 0}},
        {"a key where there is none", {.cell = 7, .keysTaken = {9}}},
        {"a door open without a key", {.cell = 7, .doorsOpened = {9}}},
        {"a lit tile on a board without touch tiles", {.cell = 7, .litSingles = {8}}},
        {"a touch door on a board without one", {.cell = 7, .touchDoorOpen = true}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(solver::StateOf(*board, c.p, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_TRUE(solver::StateOf(*board, {.cell = 7, .keysTaken = {8}, .doorsOpened = {9}}));
}

// From halfway along the par route the hint's move leaves a shortest route one move shorter.
TEST(SolverHint, FromMidLevelTheMoveLeadsToParFromThereMinusOne) {
    for (const char* key : {"Door", "push1", "Color0", "touch2", "Twirl3C", "Plus"}) {
        const auto board = ShippedBoard(key);
        ASSERT_TRUE(board) << key;
        const solver::Solution par = solver::Solve(*board);
        ASSERT_TRUE(par.solved && par.optimal) << key;
        const solver::ReplayResult half = solver::Replay(*board, par.moves.substr(0, par.moves.size() / 2));
        ASSERT_EQ(half.failedAt, -1) << key;
        // The first half rounds down, so this rounds up: a par of 7 replays 3 moves and leaves 4.
        // The rest of a shortest route is itself shortest, so the hint's route must have exactly
        // this length, though its moves may differ where several routes tie.
        const int fromHere = static_cast<int>(par.moves.size() - par.moves.size() / 2);

        const solver::Hint hint = solver::NextMove(*board, half.final);
        ASSERT_EQ(hint.kind, solver::Hint::Kind::move) << key;
        EXPECT_TRUE(hint.optimal) << key;
        EXPECT_EQ(static_cast<int>(hint.route.size()), fromHere) << key;

        solver::State next;
        const solver::StepResult step = solver::Model(*board).Step(half.final, hint.move, next);
        // With one move left the hint finishes the level, so `next` holds no position to search
        // from.
        if (fromHere == 1) {
            EXPECT_EQ(step, solver::StepResult::completed) << key;
            continue;
        }
        ASSERT_EQ(step, solver::StepResult::moved) << key;
        solver::SolveOptions after;
        after.start = next;
        const solver::Solution rest = solver::Solve(*board, after);
        ASSERT_TRUE(rest.solved && rest.optimal) << key;
        EXPECT_EQ(static_cast<int>(rest.moves.size()), fromHere - 1) << key;
    }
}

TEST(SolverHint, SaysSoWhenThePositionCannotBeSolved) {
    // The token must turn blue to pass the blue tile, and that tile is then lit and cannot be
    // entered again. The pink drop lies beyond it and the pink tile lies behind it, so no order of
    // moves lights both.
    const auto dead = solver::CompileBoard(testing::LevelFromPicture({"#######", "#pSBbP#", "#######"}), nullptr);
    ASSERT_TRUE(dead);
    const solver::Hint none = solver::NextMove(*dead, solver::Model(*dead).Start());
    EXPECT_EQ(none.kind, solver::Hint::Kind::unsolvable);
    EXPECT_EQ(none.move, Direction::none);

    // Solvable from the start; the push tile to the right is one way, into a pocket without the goal.
    const auto board = solver::CompileBoard(testing::LevelFromPicture({"#######", "#*.S>.#", "#######"}), nullptr);
    ASSERT_TRUE(board);
    const solver::Model model(*board);
    const solver::Hint start = solver::NextMove(*board, model.Start());
    ASSERT_EQ(start.kind, solver::Hint::Kind::move);
    EXPECT_EQ(start.move, Direction::left);
    solver::State pocket;
    // The push carries the token over the push tile to the plain cell at x 5. Stepping left from
    // there would push it back onto its own cell, which the model refuses.
    ASSERT_EQ(model.Step(model.Start(), Direction::right, pocket), solver::StepResult::moved);
    EXPECT_EQ(solver::NextMove(*board, pocket).kind, solver::Hint::Kind::unsolvable);
}

TEST(SolverBounds, ASearchOverItsBoundStopsWithoutAnAnswer) {
    const auto board = ShippedBoard("Plus");
    ASSERT_TRUE(board);
    {
        solver::SolveOptions o;
        o.stateCap = 500;
        const solver::Solution s = solver::Solve(*board, o);
        EXPECT_FALSE(s.exhaustive);
        EXPECT_FALSE(s.optimal);
        // A capped search may still return some route, so `solved` is left open here. What it may
        // not do is claim that the route is shortest or that every position was seen.
        if (!s.solved) EXPECT_TRUE(s.stopped);
    }
    {
        solver::SolveOptions o;
        o.timeLimitMs = 1e-9;  // over before the first state
        const solver::Solution s = solver::Solve(*board, o);
        EXPECT_TRUE(s.stopped);
        EXPECT_FALSE(s.solved);
        EXPECT_FALSE(s.exhaustive);
        EXPECT_EQ(s.states, 0u);
        // The hint must say unknown and not unsolvable, since a search cut short has proved
        // nothing.
        EXPECT_EQ(solver::NextMove(*board, solver::Model(*board).Start(), o).kind, solver::Hint::Kind::unknown);
    }
    {
        // Set before the search begins, so the flag has to be noticed before the first state is
        // counted. The options hold only its address, so it must outlive the call to Solve.
        std::atomic<bool> cancel{true};
        solver::SolveOptions o;
        o.cancel = &cancel;
        const solver::Solution s = solver::Solve(*board, o);
        EXPECT_TRUE(s.stopped);
        EXPECT_EQ(s.states, 0u);
    }
}

TEST(SolverBackground, AnswersLikeTheSearchOnTheCallersThreadAndCancels) {
    const auto board = ShippedBoard("Plus");
    ASSERT_TRUE(board);
    const solver::Solution direct = solver::Solve(*board);
    solver::BackgroundSearch search;
    EXPECT_FALSE(search.Take());
    search.Start(*board, {});
    // The loop below ends when the optional holds a Solution, whether or not that Solution is
    // solved. It has no time limit, so a search that never delivers hangs the test.
    std::optional<solver::Solution> answer;
    while (!(answer = search.Take())) std::this_thread::yield();
    EXPECT_EQ(answer->moves, direct.moves);
    EXPECT_FALSE(search.Take());  // once

    // A second search replaces a running one; cancelling leaves nothing to take.
    search.Start(*board, {});
    search.Start(*board, {});
    // The search may already have finished by now. Cancel must discard a finished answer as well
    // as stop a running one, or the Take below would return it.
    search.Cancel();
    EXPECT_FALSE(search.Running());
    EXPECT_FALSE(search.Take());
}

}  // namespace
}  // namespace quorvel
