// The movement rules with no scene at all: a level in LevelData, a plain token, the keys of each frame
// written by hand, and hooks that record what the rules asked of the layers above.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "game/core/Level.h"
#include "game/core/LevelData.h"
#include "game/core/PlayerController.h"
#include "game/core/RuleHooks.h"

namespace quorvel::test {
namespace {

using D = quorvel::Direction;

struct PlainToken : IPlayer {
    int x = 0, y = 0, keys = 0;
    TouchColor color = TouchColor::purple;
    D direction = D::none;
    std::vector<D> canMove{D::up, D::left, D::down, D::right};
    glm::vec2 offset{0.f};
    bool lock = false;

    int X() const override { return x; }
    void SetX(int v) override { x = v; }
    int Y() const override { return y; }
    void SetY(int v) override { y = v; }
    int NumKeys() const override { return keys; }
    void SetNumKeys(int v) override { keys = v; }
    TouchColor Color() const override { return color; }
    void SetColor(TouchColor v) override { color = v; }
    D Direction() const override { return direction; }
    void SetDirection(D v) override { direction = v; }
    std::vector<D>& CanMove() override { return canMove; }
    engine::GameObject* LeftIndicator() const override { return nullptr; }
    engine::GameObject* RightIndicator() const override { return nullptr; }
    engine::GameObject* UpIndicator() const override { return nullptr; }
    engine::GameObject* DownIndicator() const override { return nullptr; }
    glm::vec2 PushMoveOffset() const override { return offset; }
    void SetPushMoveOffset(glm::vec2 v) override { offset = v; }
    float PushMoveSpeed() const override { return 0.12f; }
    void SetPushMoveSpeed(float) override {}
    bool PushMoveLockMovement() const override { return lock; }
    void SetPushMoveLockMovement(bool v) override { lock = v; }
};

DirectionKeys Keys(std::vector<D> held, std::vector<D> tapped = {}, std::vector<D> released = {}) {
    DirectionKeys k;
    for (D d : held) k.held[int(d)] = k.pressed[int(d)] = true;
    for (D d : tapped) k.pressed[int(d)] = k.released[int(d)] = true;
    for (D d : released) k.released[int(d)] = true;
    return k;
}

class RulesWithoutScene : public ::testing::Test {
protected:
    void SetUp() override {
        saved = RuleHooks::Current();
        RuleHooks& hooks = RuleHooks::Current();
        hooks.PlaySound = [this](RuleSound s) { sounds.push_back(s); };
        hooks.CoinTransact = [this](int amount) { coins += amount; };
        hooks.MoveTaken = [this] { ++movesTaken; };
        engine::Platform::SetMobile(false);
        LevelData::ResetInstance();
        Level level;
        level.levelWidth = 4;
        level.levelHeight = 2;
        level.levelDataBuffer = {0, 1, 1, 2, 1, 1, 1, 1};  // bottom row: spawn, floor, floor, wall
        level.name = "plain";
        ASSERT_TRUE(LevelData::Instance().LoadFromText("plain", WriteLevel(level)));
    }
    void TearDown() override {
        RuleHooks::Current() = saved;
        LevelData::ResetInstance();
    }

    RuleHooks saved;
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
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 4);
}

TEST_F(RulesWithoutScene, SeveralKeysTakeTheFirstValidOfUpRightDownLeft) {
    EXPECT_TRUE(controller.HandleMovement(Keys({D::left, D::down, D::right, D::up})));
    EXPECT_EQ(token.y, 1) << "up comes first";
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
