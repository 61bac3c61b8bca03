// The hint on the play screen: its price on the button before paying, coins spent only for an answer,
// and what it says on a position with no way out.
#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "game/play/PlayHint.h"

namespace quorvel::test {
namespace {

class HintOnThePlayScreen : public BoardScene {
protected:
    PlayHint& Hint() { return *engine::ActiveScene().FindObjectOfType<PlayHint>(true); }
    int Coins() { return SaveManager::Instance().Coins(); }
    std::string Ask() {
        Hint().AskHint();
        EXPECT_TRUE(harness.RunUntil([&] { return !Hint().Searching(); }, 3000));
        return Hint().message->Value;
    }
};

// A one-way push to the right into a pocket; the goal is two cells to the left.
const std::vector<std::string> kOneWay = {"#######", "#*.S>.#", "#######"};

TEST_F(HintOnThePlayScreen, ShowsItsPriceAndSpendsItForTheNextMove) {
    Play(LevelText(kOneWay));
    ASSERT_EQ(PlayHint::Price(), 3);
    EXPECT_EQ(Hint().caption->Value, "Hint (3 coins)");
    SaveManager::Instance().CoinTransact(10 - Coins());
    ASSERT_EQ(Coins(), 10);
    int refreshed = 0;
    Token().UpdateCoinsTextEvent.Subscribe([&] { ++refreshed; });
    EXPECT_EQ(Ask(), "Next move: Left");
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(refreshed, 1);  // the balance on screen follows
    Moves("L");
    EXPECT_EQ(Ask(), "Next move: Left");
    EXPECT_EQ(Coins(), 4);
}

TEST_F(HintOnThePlayScreen, SaysWhenOnlyUndoHelpsAndCostsNothingWithoutTheCoins) {
    Play(LevelText(kOneWay));
    SaveManager::Instance().CoinTransact(10 - Coins());
    Moves("R");  // into the pocket
    EXPECT_EQ(Ask(), "No solution from here: undo some moves");
    EXPECT_EQ(Coins(), 7);

    SaveManager::Instance().CoinTransact(2 - Coins());
    Hint().AskHint();
    EXPECT_FALSE(Hint().Searching());
    EXPECT_EQ(Hint().message->Value, "A hint costs 3 coins; you have 2");
    EXPECT_EQ(Coins(), 2);
}

TEST_F(HintOnThePlayScreen, ReadsTakenKeysAndOpenDoorsOffTheLiveBoard) {
    // The key taken and the door opened are read back from the board objects (their cells read as floor).
    Play(LevelText({"#########", "#S.k.D.*#", "#.......#", "#########"}));
    SaveManager::Instance().CoinTransact(20 - Coins());
    Moves("RR");  // the key
    EXPECT_EQ(Ask(), "Next move: Right");
    Moves("R");  // beside the door, which opens
    EXPECT_EQ(Ask(), "Next move: Right");
}

}  // namespace
}  // namespace quorvel::test
