// Solver results on small levels whose answers are known by hand.
#include <gtest/gtest.h>

#include "LevelPicture.h"
#include "solver/Solver.h"

namespace quorvel {
namespace {

using testing::LevelFromPicture;
using testing::Link;

solver::Solution SolvePicture(const std::vector<std::string>& rows, const std::vector<Link>& links = {},
                              solver::SolveOptions options = {}) {
    std::string error;
    auto board = solver::CompileBoard(LevelFromPicture(rows, links), &error);
    EXPECT_TRUE(board) << error;
    if (!board) return {};
    solver::Solution s = solver::Solve(*board, options);
    if (s.solved) {
        const auto replay = solver::Replay(*board, s.moves);
        EXPECT_TRUE(replay.completed) << s.moves << ": " << replay.message;
        EXPECT_EQ(replay.movesUsed, static_cast<int>(s.moves.size()));
    }
    return s;
}

struct Known {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Link> links;
    bool solvable;
    int par;
};

TEST(Solver, KnownParsAndProvenDeadEnds) {
    const Known levels[] = {
        {"straight walk", {"#####", "#S.*#", "#####"}, {}, true, 2},
        // Only the return link of (a, b) gets the token from b back to a.
        {"needs a return link", {"#########", "#S.0#1.*#", "#########"}, {{5, 1, 3, 1}}, true, 4},
        {"two links into one teleporter leave it without a target",
         {"###########", "#S.0#1.*#2#", "###########"}, {{5, 1, 3, 1}, {9, 1, 3, 1}}, false, 0},
        // Blue first (to pass the blue tile), then pink, then round the top to the pink tile.
        {"colour order without undo", {"#######", "#.....#", "#pSBbP#", "#######"}, {}, true, 9},
        // Same board without the top row: the lit blue tile blocks the only way back to the pink one.
        {"a lit tile blocks the only path", {"#######", "#pSBbP#", "#######"}, {}, false, 0},
        {"push chain to the goal", {"#######", "#S>>v.#", "####*##", "#######"}, {}, true, 1},
        {"key opens the door", {"######", "#SkD*#", "######"}, {}, true, 3},
        {"a key behind the start", {"#######", "#kS.D*#", "#######"}, {}, true, 5},
        {"doubles need both halves", {"######", "#ScB.#", "######"}, {}, true, 3},
        {"an uncoloured double never lights", {"#####", "#SO.#", "#####"}, {}, false, 0},
        {"touch-only completion on the last tile", {"#######", "#bB.Su#", "#######"}, {}, true, 5},
        // Only the last touch door opens with the puzzle; the first one stays shut for good.
        {"second touch door never opens", {"#######", "#SuTT*#", "#######"}, {}, false, 0},
    };
    for (const Known& k : levels) {
        const solver::Solution s = SolvePicture(k.rows, k.links);
        EXPECT_EQ(s.solved, k.solvable) << k.what << " " << s.moves;
        if (k.solvable) {
            EXPECT_TRUE(s.optimal) << k.what;
            EXPECT_EQ(static_cast<int>(s.moves.size()), k.par) << k.what << " " << s.moves;
        } else {
            EXPECT_TRUE(s.exhaustive) << k.what;
        }
        EXPECT_GT(s.states, 0u) << k.what;
    }
}

TEST(Solver, FallsBackToAnySolutionWhenTheCapIsHit) {
    // An open room of touch tiles has far more states than the tiny cap allows.
    const std::vector<std::string> room = {"#######", "#uuuuu#", "#uuuuu#", "#uuSuu#", "#uuuuu#", "#######"};
    solver::SolveOptions tiny;
    tiny.stateCap = 2000;
    const solver::Solution capped = SolvePicture(room, {}, tiny);
    ASSERT_TRUE(capped.solved);
    EXPECT_FALSE(capped.optimal);
    EXPECT_FALSE(capped.exhaustive);
    const solver::Solution full = SolvePicture(room);
    ASSERT_TRUE(full.solved);
    EXPECT_TRUE(full.optimal);
    EXPECT_EQ(full.moves.size(), 19u);  // every one of the 19 tiles is one move
    EXPECT_GE(capped.moves.size(), full.moves.size());
}

}  // namespace
}  // namespace quorvel
