// "Tell me when a level can no longer be won" in the real play scene: a fatal move that leaves the token
// free to walk shows the notice once the search has proven it, an undo takes it away, and while the
// setting is off nothing shows.
#include <chrono>
#include <thread>

#include "board/BoardFixture.h"
#include "engine/UI.h"
#include "game/play/NoWinWatch.h"
#include "game/save/Settings.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Down from the spawn slides the token into a pit of two cells: it can pace there for ever, so it is never
// stuck, but the goal is out of reach.
const std::vector<std::string> kPit = {
    "######",
    "#S.*.#",
    "#v####",
    "#.####",
    "#.####",
    "######",
};

class NoWinNotice : public BoardScene {
protected:
    // Frames (with the worker given time between them) until the notice shows or `frames` have passed.
    bool NoticeWithin(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (Token().cantMove1->ActiveSelf()) return true;
            harness.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Token().cantMove1->ActiveSelf();
    }
    std::string NoticeWords() {
        return Token().cantMove1->FindChild("CantMoveText")->GetComponent<engine::Text>()->Value;
    }
};

TEST_F(NoWinNotice, AFatalMoveShowsItAndAnUndoClearsIt) {
    Settings::SetTellWhenLost(true);
    Play(LevelText(kPit));
    EXPECT_FALSE(NoticeWithin(120)) << "the start can be won";
    Moves("D");
    ASSERT_EQ(At(), (std::pair<int, int>(1, 2)));
    ASSERT_TRUE(NoticeWithin(3000)) << "no notice after the fatal move";
    EXPECT_EQ(NoticeWords(), NoWinWatch::Words);
    std::vector<Direction> open;
    EXPECT_FALSE(Token().controller.CheckAllDirectionsValid(open).empty()) << "the token can still walk";
    // It keeps showing while the token paces in the pit, each step proven lost again.
    Moves("D");
    EXPECT_TRUE(NoticeWithin(3000));

    Moves("ZZ");
    for (int i = 0; i < 60; ++i) harness.Frame();
    EXPECT_FALSE(Token().cantMove1->ActiveSelf()) << "an undo back to a winnable position clears it";
    EXPECT_EQ(NoticeWords(), NoWinWatch::StuckWords);
    Moves("RR");
    EXPECT_TRUE(Completed()) << "the level is still won from there";
}

TEST_F(NoWinNotice, NothingShowsWhileTheSettingIsOff) {
    ASSERT_FALSE(Settings::TellWhenLost()) << "off by default";
    Play(LevelText(kPit));
    Moves("D");
    EXPECT_FALSE(NoticeWithin(600));
    EXPECT_EQ(NoticeWords(), NoWinWatch::StuckWords);
}

}  // namespace
