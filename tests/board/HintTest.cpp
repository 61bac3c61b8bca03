// The hint on the play screen: its price on the button before paying, coins spent only for an answer,
// and what it says on a position with no way out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board/BoardFixture.h"
#include "game/play/PlayHint.h"
#include "game/flow/GameManager.h"

namespace quorvel::test {
namespace {

class HintOnThePlayScreen : public BoardScene {
protected:
    PlayHint& Hint() { return *engine::ActiveScene().FindObjectOfType<PlayHint>(true); }
    int Coins() { return SaveManager::Instance().Coins(); }
    // The search runs on a worker, which a loaded machine may hold back for thousands of (quick) frames:
    // each frame gives it a millisecond, and the bound only keeps a broken search from hanging.
    bool SearchEnds() {
        return harness.RunUntil(
            [&] {
                if (!Hint().Searching()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            30000);
    }
    std::string Ask() {
        Hint().AskHint();
        EXPECT_TRUE(SearchEnds());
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

// Asking again where an answer was paid for shows it again for nothing, even with no coins left; a position
// not paid for costs the price.
TEST_F(HintOnThePlayScreen, PaysOncePerPosition) {
    Play(LevelText(kOneWay));
    SaveManager::Instance().CoinTransact(3 - Coins());
    EXPECT_EQ(Ask(), "Next move: Left");
    EXPECT_EQ(Coins(), 0);
    Hint().AskHint();
    EXPECT_FALSE(Hint().Searching());  // no search: the paid answer comes back at once
    EXPECT_EQ(Hint().message->Value, "Next move: Left");
    EXPECT_EQ(Coins(), 0);
    // Away and back again: the same position, still paid for.
    Moves("LR");
    EXPECT_EQ(Ask(), "Next move: Left");
    EXPECT_EQ(Coins(), 0);
    Moves("L");
    Hint().AskHint();
    EXPECT_EQ(Hint().message->Value, "Not enough coins: a hint costs 3, you have 0");
}

// The answer names a move from one position: a move, an undo or a reset takes it and its ring away.
TEST_F(HintOnThePlayScreen, AnswerGoesWithTheMoveUndoOrReset) {
    Play(LevelText({"#######", "#*....#", "#..S..#", "#######"}));
    SaveManager::Instance().CoinTransact(20 - Coins());
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"move", [&] { Moves("U"); }},
        {"undo", [&] { Moves("U"); harness.Frames(2); Ask(); Moves("Z"); }},
        {"reset", [&] { Moves("U"); harness.Frames(2); Ask(); Moves("X"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Moves("X");
        const std::string answer = Ask();
        ASSERT_EQ(answer.rfind("Next move: ", 0), 0u) << answer;
        ASSERT_NE(Hint().marker, nullptr);
        EXPECT_TRUE(Hint().marker->ActiveSelf());
        c.act();
        harness.Frames(2);
        EXPECT_EQ(Hint().message->Value, "");
        EXPECT_FALSE(Hint().marker->ActiveSelf());
        EXPECT_EQ(Hint().Shown(), Direction::none);
    }
}

// The ring stands on the neighbour the hinted move steps onto, as a move indicator there would.
TEST_F(HintOnThePlayScreen, MarksTheHintedCell) {
    Play(LevelText(kOneWay));
    SaveManager::Instance().CoinTransact(10 - Coins());
    EXPECT_EQ(Ask(), "Next move: Left");
    harness.Frame();
    const LevelData& data = LevelData::Instance();
    const glm::vec3 at = Hint().marker->GetTransform().LocalPosition;
    const float ts = data.TileScale();
    EXPECT_NEAR(at.x, data.BoardSize.x + ts * float(Token().x - 1) + data.HalfTileScale(), 1e-5f);
    EXPECT_NEAR(at.y, data.BoardSize.y + ts * float(Token().y) + data.HalfTileScale(), 1e-5f);
    EXPECT_EQ(Hint().marker->Parent(), Token().GetGameObject()->Parent());
}

// The keyboard's H and the gamepad's X ask as the button does; not while paused.
TEST_F(HintOnThePlayScreen, HAndTheGamepadAsk) {
    Play(LevelText(kOneWay));
    SaveManager::Instance().CoinTransact(10 - Coins());
    for (engine::Key key : {engine::Key::H, engine::Key::PadX}) {
        Moves("X");
        harness.Frames(2);
        harness.TapKey(key);
        ASSERT_TRUE(SearchEnds());
        EXPECT_EQ(Hint().message->Value, "Next move: Left");
    }
    EXPECT_EQ(Coins(), 7);  // the same position both times
    Moves("L");  // a position not paid for
    harness.Frames(2);
    GameManager::Instance()->Paused = true;
    harness.TapKey(engine::Key::H);
    harness.Frame();
    EXPECT_FALSE(Hint().Searching());
    EXPECT_EQ(Hint().message->Value, "");
    EXPECT_EQ(Coins(), 7);
}

TEST_F(HintOnThePlayScreen, SaysWhenOnlyUndoHelpsAndCostsNothingWithoutTheCoins) {
    Play(LevelText(kOneWay));
    SaveManager::Instance().CoinTransact(10 - Coins());
    Moves("R");  // into the pocket
    EXPECT_EQ(Ask(), "No solution from here: undo some moves");
    EXPECT_EQ(Coins(), 7);

    Moves("Z");  // back out: a position not paid for
    SaveManager::Instance().CoinTransact(2 - Coins());
    Hint().AskHint();
    EXPECT_FALSE(Hint().Searching());
    EXPECT_EQ(Hint().message->Value, "Not enough coins: a hint costs 3, you have 2");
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
