// The movement rules with no scene at all: a level in LevelData, a plain token, the keys of each frame
// written by hand, and hooks that record what the rules asked of the layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "core/TestToken.h"
#include "game/core/PlayerController.h"
#include "game/core/RuleHooks.h"
#include "support/RunFixture.h"

namespace quorvel::test {
namespace {

using D = quorvel::Direction;

using PlainToken = TestToken;

// Drives the controller frame by frame and checks the token's position, the move count and what
// the hooks recorded. The fixture loads a small board and points the hooks at its own counters,
// then each test passes hand-built key states to HandleMovement. Keys marks a held key as held and
// pressed, a tap as pressed and released, and a release as released only, so pressed is set in
// every frame of a hold, not just the first.
DirectionKeys Keys(std::vector<D> held, std::vector<D> tapped = {}, std::vector<D> released = {}) {
    DirectionKeys k;
    for (D d : held) k.held[int(d)] = k.pressed[int(d)] = true;
    for (D d : tapped) k.pressed[int(d)] = k.released[int(d)] = true;
    for (D d : released) k.released[int(d)] = true;
    return k;
}

class RulesWithoutScene : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        RuleHooks& hooks = RuleHooks::Current();
        hooks.PlaySound = [this](RuleSound s) { sounds.push_back(s); };
        hooks.CoinTransact = [this](int amount) { coins += amount; };
        hooks.MoveTaken = [this] { ++movesTaken; };
        engine::Platform::SetMobile(false);
        Level level;
        level.levelWidth = 4;
        level.levelHeight = 2;
        level.levelDataBuffer = {0, 1, 1, 2, 1, 1, 1, 1};  // bottom row: spawn, floor, floor, wall
        level.name = "plain";
        LevelData::Instance().TakeLevel(level);
    }

    std::vector<RuleSound> sounds;
    int coins = 0, movesTaken = 0;
    PlainToken token;
    PlayerController controller{&token};
};

TEST_F(RulesWithoutScene, HeldKeyMovesOnceUntilReleasedAndATapReopensAtOnce) {
    EXPECT_TRUE(controller.HandleMovement(Keys({D::right})));
    EXPECT_EQ(token.x, 1);
    EXPECT_FALSE(controller.HandleMovement(Keys({D::right}))) << "still held: no second move";
    EXPECT_FALSE(controller.HandleMovement(Keys({}, {}, {D::right})));
    EXPECT_TRUE(controller.HandleMovement(Keys({}, {D::right}))) << "down and up between two frames";
    EXPECT_EQ(token.x, 2);
    EXPECT_TRUE(controller.HandleMovement(Keys({}, {D::left}))) << "the tap left its direction open";
    EXPECT_TRUE(controller.HandleMovement(Keys({}, {D::left})));
    EXPECT_EQ(token.x, 0);
    // Two steps right and two left make 4; the two calls that returned false add nothing.
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 4);
}

TEST_F(RulesWithoutScene, SeveralKeysTakeTheFirstValidOfUpRightDownLeft) {
    EXPECT_TRUE(controller.HandleMovement(Keys({D::left, D::down, D::right, D::up})));
    EXPECT_EQ(token.y, 1) << "up comes first";
    // Assigned in place, so the controller's pointer stays valid while the token returns to (0,
    // 0).
    token = PlainToken{};
    EXPECT_TRUE(controller.HandleMovement(Keys({D::left, D::down, D::right})));
    EXPECT_EQ(token.x, 1) << "down and left lead off the board, right is next";
}

TEST_F(RulesWithoutScene, HooksHearMovesUndoAndCoins) {
    controller.HandleMovement(Keys({D::right}));
    EXPECT_EQ(movesTaken, 1);
    controller.QueueMove(D::up, true);  // a pointer move: counted, but the clock is the pointer's business
    controller.HandleMovement();
    EXPECT_EQ(movesTaken, 1);
    EXPECT_EQ(sounds, (std::vector<RuleSound>{RuleSound::move, RuleSound::move}));

    controller.UndoOneMove();
    controller.UndoOneMove();
    controller.UndoOneMove();  // nothing left: the sound only
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(token.y, 0);
    // Two moves were there to undo at one coin each; the third call costs nothing.
    EXPECT_EQ(coins, -2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), RuleSound::undo), 3);
}

TEST_F(RulesWithoutScene, EmptyHooksAreSkipped) {
    RuleHooks::Current() = RuleHooks{};
    EXPECT_TRUE(controller.HandleMovement(Keys({D::right})));
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
}

}  // namespace
}  // namespace quorvel::test
