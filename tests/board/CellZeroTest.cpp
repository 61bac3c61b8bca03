// A board object on cell 0 (the bottom-left cell) must not fire before the token has arrived anywhere.
#include "board/BoardFixture.h"

namespace quorvel::test {
namespace {

using CellZero = BoardScene;

TEST_F(CellZero, ADropThereWaitsForTheToken) {
    // Row 0 is the bottom row: the blue drop is cell 0.
    Play(LevelText({"#####", "#S.*#", "B...#"}));
    EXPECT_EQ(Token().color, TouchColor::purple) << "the drop fired before the token came";
    EXPECT_EQ(Level().PlayerColorStack.size(), 1u);
    Moves("DL");  // down, then left onto the drop itself: now it fires
    EXPECT_EQ(Token().color, TouchColor::blue);
}

TEST_F(CellZero, ATouchTileThereStaysDarkUntilVisited) {
    Play(LevelText({"#####", "#S.*#", "u...#"}));
    EXPECT_EQ(Level().TouchSolutionNCorrect(), 0);
    Moves("DL");
    EXPECT_EQ(Level().TouchSolutionNCorrect(), 1) << "lit purple by the purple token";
}

}  // namespace
}  // namespace quorvel::test
