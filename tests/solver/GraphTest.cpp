// Whole-graph measures on boards small enough to count by hand, the pack figures built on them, and
// what each board brings for the first time.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelPicture.h"
#include "solver/Curve.h"
#include "solver/Graph.h"

namespace quorvel {
namespace {

using solver::Measures;
using testing::LevelFromPicture;
using testing::Link;

solver::Board BoardOf(const std::vector<std::string>& rows, const std::vector<Link>& links = {}) {
    std::string error;
    auto board = solver::CompileBoard(LevelFromPicture(rows, links), &error);
    EXPECT_TRUE(board) << error;
    return board ? *board : solver::Board{};
}

// Two push tiles drop the token into pits off the corridor to the goal: the left pit is two cells the
// token can pace for ever (a silent loss), the right one a single cell where it is stuck at once.
const std::vector<std::string> kPits = {
    "#######",
    "#S..*.#",
    "#v#v###",
    "#.#.###",
    "#.#####",
    "#######",
};

TEST(Graph, CountsLossesSilentLossesForcedStepsAndUnusedFloor) {
    const Measures m = solver::Measure(BoardOf(kPits), "RRR");
    ASSERT_EQ(m.outcome, Measures::Outcome::measured);
    EXPECT_EQ(m.par, 3);
    EXPECT_EQ(m.positions, 6u);  // the three corridor cells and the three pit cells
    EXPECT_EQ(m.winnable, 3u);
    EXPECT_EQ(m.mistakes, 2);    // down from the spawn, down from the cell before the goal
    EXPECT_EQ(m.silent, 1);      // the left pit never ends
    EXPECT_EQ(m.stuckAfter, 0);  // the right pit is stuck on arrival
    EXPECT_EQ(m.forcedSteps, 0);
    // Floor: five corridor cells, two push tiles, three pit cells; only spawn to goal is ever used.
    EXPECT_EQ(m.floorCells, 10);
    EXPECT_EQ(m.deadFloorCells, 6);
}

TEST(Graph, AMoveUsesEveryCellItsSlideAndTeleportCross) {
    // Right from the spawn slides over the push tile onto the teleporter, which sends the token on; the
    // push tile and the sending teleporter are never a resting place, yet the shortest line crosses them.
    const Measures m = solver::Measure(BoardOf({"########", "#S>0#1*#", "########"}, {{3, 1, 5, 1}}), "RR");
    ASSERT_EQ(m.outcome, Measures::Outcome::measured);
    EXPECT_EQ(m.positions, 2u);
    EXPECT_EQ(m.floorCells, 5);
    EXPECT_EQ(m.deadFloorCells, 0);
}

TEST(Graph, ForcedCountsStepsWithOneOpenMove) {
    // A corridor with a dead end one step off it: from the spawn only right is open, twice over.
    const Measures m = solver::Measure(BoardOf({"#######", "#S..*##", "###.###", "#######"}), "RRR");
    ASSERT_EQ(m.outcome, Measures::Outcome::measured);
    EXPECT_EQ(m.forcedSteps, 1);  // the spawn; the next cells also open left and down
    EXPECT_NEAR(m.Forced(), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(m.mistakes, 0);  // nothing here cannot be walked back
    EXPECT_EQ(m.deadFloorCells, 1);
}

TEST(Graph, RefusesToGuessBeyondTheBoundOrOnAWrongLine) {
    solver::GraphOptions small;
    small.stateCap = 2;
    const Measures big = solver::Measure(BoardOf(kPits), "RRR", small);
    EXPECT_EQ(big.outcome, Measures::Outcome::tooBig);
    EXPECT_NE(solver::MeasuresText(big).find("too big for the bound"), std::string::npos);
    EXPECT_EQ(big.mistakes, 0);

    EXPECT_EQ(solver::Measure(BoardOf(kPits), "RLRRR").outcome, Measures::Outcome::badLine);  // not shortest
    EXPECT_EQ(solver::Measure(BoardOf(kPits), "RRD").outcome, Measures::Outcome::badLine);    // not a win
    EXPECT_EQ(solver::Measure(BoardOf({"#####", "#S#*#", "#####"}), "").outcome, Measures::Outcome::noWin);

    std::atomic<bool> stop{true};
    solver::GraphOptions cancelled;
    cancelled.cancel = &stop;
    EXPECT_EQ(solver::Measure(BoardOf(kPits), "RRR", cancelled).outcome, Measures::Outcome::cancelled);
}

TEST(Graph, SpearmanRanksWithTiesAndNoSpread) {
    const std::vector<double> pos = {0, 1, 2, 3, 4};
    EXPECT_NEAR(*solver::Spearman(pos, {10, 20, 30, 40, 50}), 1.0, 1e-12);
    EXPECT_NEAR(*solver::Spearman(pos, {5, 4, 3, 2, 1}), -1.0, 1e-12);
    // Ties take their mean rank: ranks 1, 2.5, 2.5, 4, 5 against 1..5.
    const double expected = 9.5 / std::sqrt(10.0 * 9.5);
    EXPECT_NEAR(*solver::Spearman(pos, {1, 7, 7, 8, 9}), expected, 1e-12);
    EXPECT_FALSE(solver::Spearman(pos, {3, 3, 3, 3, 3}));
    EXPECT_FALSE(solver::Spearman({1}, {2}));
}

TEST(Graph, FeaturesNameWhatABoardBringsInTeachingOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Link> links;
        const char* features;
    };
    const Case cases[] = {
        {"keys and doors", {"######", "#SkD*#", "######"}, {}, "key"},
        {"no goal, purple tiles", {"#####", "#Suu#", "#####"}, {}, "touch,nogoal"},
        {"two drops: three colours", {"#######", "#SBGbg#", "#*#####"}, {}, "touch,drop,3colours"},
        {"a two-colour double", {"#####", "#Sc*#", "#####"}, {}, "double,twocolour"},
        {"an uncoloured touch tile", {"#####", "#So*#", "#####"}, {}, "plain"},
        {"a return link only", {"######", "#S01*#", "######"}, {{2, 1, 3, 1}}, "teleporter"},
        // 0 -> 2 and 1 -> 2: two teleporters send to one that sends nowhere.
        {"one way, many to one", {"#######", "#S012*#", "#######"}, {{2, 1, 4, 1}, {3, 1, 4, 1}},
         "teleporter,oneway,manytoone"},
    };
    for (const Case& c : cases) EXPECT_EQ(solver::TeachingFeatures(BoardOf(c.rows, c.links)), c.features) << c.what;
}

TEST(Graph, TargetsWaitForTheWholeCatalogue) {
    const std::string text = WriteLevel(LevelFromPicture({"#####", "#S.*#", "#####"}));
    solver::GraphOptions graph;
    std::vector<solver::LevelReport> some = {solver::VerifyText("Door", text, {}, &graph)};
    ASSERT_EQ(some[0].status, solver::LevelReport::Status::ok);
    EXPECT_TRUE(some[0].measured);
    EXPECT_NE(some[0].Line().find("mistakes 0  silent 0  stuck within 0  forced 50%  dead floor 0%  positions 2"), std::string::npos)
        << some[0].Line();
    EXPECT_TRUE(solver::Targets(some).empty());
    EXPECT_NE(solver::ReportJson(some).find("\"mistakes\": 0"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
