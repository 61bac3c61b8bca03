// Movement rules on a plain test token: the colour rule, the push rule, keyboard queueing and release,
// the push slide and every undo case.
#include <gtest/gtest.h>

#include "core/PlayFixture.h"
#include "engine/Input.h"
#include "core/TestToken.h"
#include "game/core/PlayerController.h"

namespace quorvel::test {
namespace {

using engine::Input;
using engine::Key;
using D = quorvel::Direction;

using TestPlayer = TestToken;

// Runs the slide routine, since a routine needs a component to belong to.
class SlideHost : public engine::Component {};

class ControllerTest : public PlayFixture {
protected:
    // The board objects of the picture, without a token of the game.
    void Place(const std::vector<std::string>& rows, int x, int y, TouchColor colour = TouchColor::purple) {
        Load(rows);
        atlas = MakeAtlas();
        board = Scene().CreateObject("Board");
        PlaceTriggers();
        token.x = x;
        token.y = y;
        token.color = colour;
        for (auto** indicator : {&token.up, &token.left, &token.right, &token.down}) *indicator = Scene().CreateObject("Indicator");
    }
    std::vector<D> Valid() {
        std::vector<D> list{D::left};  // emptied first
        return controller.CheckAllDirectionsValid(list);
    }
    bool CanGo(D d) {
        const auto v = Valid();
        return std::find(v.begin(), v.end(), d) != v.end();
    }
    // One frame of keyboard input as the token's step sees it.
    bool KeyFrame() {
        const bool moved = controller.HandleMovement(ReadDirectionKeys());
        Input::EndFrame();
        return moved;
    }

    TestPlayer token;
    PlayerController controller{&token};
};

// ---- Colour rule ---------------------------------------------------------------------------------------

TEST_F(ControllerTest, ColourRuleByTileAndState) {
    struct Case {
        char tile;
        TouchColor token;
        bool lit, leftLit, rightLit;
        bool enters;
    };
    const TouchColor blue = TouchColor::blue, purple = TouchColor::purple, green = TouchColor::green;
    const Case cases[] = {
        {'b', blue, false, false, false, true},     // dark, own colour
        {'b', blue, true, false, false, false},     // already lit
        {'p', blue, false, false, false, false},    // another colour
        {'b', purple, false, false, false, false},
        {'c', blue, false, true, false, false},     // blue|purple, blue half lit
        {'c', blue, false, false, true, true},      // only the purple half lit
        {'c', purple, false, false, true, false},
        {'W', purple, false, true, false, true},    // purple|purple, either half dark
        {'W', purple, false, false, true, true},
        {'W', purple, false, true, true, false},
        {'a', green, false, false, false, true},    // blue|green, the right half wants green
        {'o', blue, true, false, false, true},      // uncoloured single, lit or not
        {'o', purple, false, false, false, true},
        {'O', blue, false, true, true, true},       // uncoloured double
        {'.', blue, false, false, false, true},
        {'B', purple, false, false, false, true},
    };
    for (const Case& c : cases) {
        NextCase();
        Place({std::string("S") + c.tile}, 0, 0, c.token);
        if (auto* t = At<TouchTile>(1, 0)) t->Lit = c.lit;
        if (auto* t = At<TouchTileDouble>(1, 0)) {
            t->LeftLit = c.leftLit;
            t->RightLit = c.rightLit;
        }
        EXPECT_EQ(controller.CheckColorMatchOrBlank(D::right), c.enters) << "tile " << c.tile;
        EXPECT_EQ(CanGo(D::right), c.enters) << "tile " << c.tile;
    }
}

// ---- Push rule -----------------------------------------------------------------------------------------

TEST_F(ControllerTest, PushChainIsJudgedWhereItSetsTheTokenDown) {
    Place({"S>>u."}, 0, 0, TouchColor::purple);
    EXPECT_TRUE(CanGo(D::right));
    At<TouchTile>(3, 0)->Lit = true;
    EXPECT_FALSE(CanGo(D::right));
}

TEST_F(ControllerTest, PushChainBackOntoTheTokenIsRefusedExceptOnATeleporter) {
    Place({"v<<",
           "S>^"}, 0, 0);
    EXPECT_FALSE(CanGo(D::right));
    EXPECT_FALSE(CanGo(D::up));  // the push tile above leads straight back down
    NextCase();
    Place({"v<<",
           "0>^"}, 0, 0);
    EXPECT_TRUE(CanGo(D::right));
}

TEST_F(ControllerTest, PushChainsThatLoopOrLeaveTheBoardRefuseTheMove) {
    struct Case {
        std::vector<std::string> rows;
        int x, y;
        D d;
    };
    const Case cases[] = {
        {{".v<", "S>^"}, 0, 0, D::right},  // loops through four tiles for ever
        {{"S><"}, 0, 0, D::right},         // two tiles facing each other
        {{"S>>"}, 0, 0, D::right},         // off the right edge
        {{"S^"}, 0, 0, D::right},          // off the top edge
        {{"<S"}, 1, 0, D::left},           // off the left edge
        {{"Sv"}, 0, 0, D::right},          // off the bottom edge
    };
    for (const Case& c : cases) {
        NextCase();
        Place(c.rows, c.x, c.y);
        EXPECT_NO_THROW(EXPECT_FALSE(CanGo(c.d)) << c.rows[0]);
    }
}

TEST_F(ControllerTest, LongStraightChainIsAllowed) {
    Place({"S" + std::string(40, '>') + "."}, 0, 0);
    EXPECT_TRUE(CanGo(D::right));
}

TEST_F(ControllerTest, ValidMovesComeDownUpLeftRight) {
    Place({"...",
           ".S.",
           "..."}, 1, 1);
    EXPECT_EQ(Valid(), (std::vector<D>{D::down, D::up, D::left, D::right}));
    token.direction = D::up;  // a queued move closes every option until it is taken
    EXPECT_TRUE(Valid().empty());
}

// ---- Keyboard ------------------------------------------------------------------------------------------

TEST_F(ControllerTest, HeldKeyMovesOnceUntilReleased) {
    Place({"S...."}, 0, 0);
    Input::SetKey(Key::D, true);
    EXPECT_TRUE(KeyFrame());
    EXPECT_EQ(token.x, 1);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1);
    EXPECT_EQ(token.direction, D::none);
    EXPECT_FALSE(KeyFrame());
    EXPECT_FALSE(KeyFrame());
    EXPECT_EQ(token.x, 1);
    Input::SetKey(Key::D, false);
    EXPECT_FALSE(KeyFrame());
    Input::SetKey(Key::Right, true);  // the arrow works the same way
    EXPECT_TRUE(KeyFrame());
    EXPECT_EQ(token.x, 2);
    EXPECT_EQ(LevelData::Instance().PopMoveStack(), (std::pair{1, 0}));
    EXPECT_EQ(LevelData::Instance().PopMoveStack(), (std::pair{0, 0}));
}

TEST_F(ControllerTest, TwoHeldKeysTakeTheFirstValidOfUpRightDownLeft) {
    Place({"...",
           ".S.",
           "..."}, 1, 1);
    Input::SetKey(Key::A, true);
    Input::SetKey(Key::S, true);
    Input::SetKey(Key::D, true);
    ASSERT_TRUE(KeyFrame());
    EXPECT_EQ(token.x, 2);  // right before down and left
    Input::SetKey(Key::W, true);
    token.canMove = {D::up, D::left, D::down, D::right};
    ASSERT_TRUE(KeyFrame());
    EXPECT_EQ(token.y, 2);  // up comes first when it is open
}

TEST_F(ControllerTest, BlockedKeyIsIgnoredAndMobileTakesNoKeys) {
    Place({"S#."}, 0, 0);
    Input::SetKey(Key::D, true);
    EXPECT_FALSE(KeyFrame());
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    Input::SetKey(Key::D, false);
    KeyFrame();
    engine::Platform::SetMobile(true);
    Input::SetKey(Key::W, true);
    EXPECT_FALSE(KeyFrame());
    EXPECT_EQ(token.y, 0);
}

TEST_F(ControllerTest, TouchMoveIsCountedAtOnceAndLeavesTheKeysAlone) {
    Place({"S.."}, 0, 0);
    controller.QueueMove(D::right, true);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1);
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(token.canMove.size(), 4u);
    EXPECT_TRUE(controller.HandleMovement());
    EXPECT_EQ(token.x, 1);
    EXPECT_EQ(audio.Count("moveSound"), 0);  // no sound player in this scene: silently skipped
}

TEST_F(ControllerTest, FirstKeyboardMoveStartsTheClockOutsideTheEditor) {
    Place({"S..."}, 0, 0);
    auto* manager = Scene().CreateObject("GameManager")->AddComponent<GameManager>();
    manager->Inbetweenlevels = true;
    LevelManager::Instance().editorMode = true;
    Input::SetKey(Key::D, true);
    KeyFrame();
    EXPECT_TRUE(manager->Inbetweenlevels);
    Input::SetKey(Key::D, false);
    KeyFrame();
    LevelManager::Instance().editorMode = false;
    Input::SetKey(Key::D, true);
    KeyFrame();
    EXPECT_FALSE(manager->Inbetweenlevels);
    EXPECT_EQ(token.x, 2);
}

// ---- Push slide ----------------------------------------------------------------------------------------

class SlideTest : public ControllerTest, public ::testing::WithParamInterface<float> {};

TEST_P(SlideTest, NineStepsCarryTheTokenExactlyOneCell) {
    harness = std::make_unique<engine::Harness>(GetParam());
    Place({"S...."}, 0, 0);
    token.canMove.clear();
    auto* host = Scene().CreateObject("Host")->AddComponent<SlideHost>();
    const double start = engine::Time::GameTime();
    host->StartRoutine(controller.PushMove(D::right));
    EXPECT_FLOAT_EQ(token.offset.x, 0.12f);  // the first step runs at once
    int frames = 0;
    float lastOffset = token.offset.x;
    int steps = 1;
    while (token.x == 0 && frames < 1000) {
        harness->Frame();
        ++frames;
        if (token.offset.x != lastOffset && token.offset.x != 0.f) ++steps;
        lastOffset = token.offset.x;
    }
    const double took = engine::Time::GameTime() - start;
    EXPECT_EQ(token.x, 1);
    EXPECT_EQ(token.y, 0);
    EXPECT_EQ(steps, 9);
    // Nine waits of 1/144 s, each ending on the first frame after it has passed.
    EXPECT_GE(took, 9.0 / 144.0 - 1e-6);
    EXPECT_LE(took, 9.0 * (1.0 / 144.0 + GetParam()) + 1e-6);
    EXPECT_EQ(token.offset, glm::vec2(0.f));
    EXPECT_TRUE(token.lock);
    EXPECT_EQ(token.direction, D::none);
    EXPECT_EQ(token.canMove, (std::vector<D>{D::up, D::left, D::right, D::down}));
    harness->Frames(5);
    EXPECT_EQ(token.x, 1);
}

INSTANTIATE_TEST_SUITE_P(FrameDeltas, SlideTest, ::testing::Values(1.f / 60.f, 1.f / 1000.f));

TEST_F(ControllerTest, SlideUpAndLeftTruncateTowardZero) {
    Place({".....", "..S..", "....."}, 2, 1);
    auto* host = Scene().CreateObject("Host")->AddComponent<SlideHost>();
    host->StartRoutine(controller.PushMove(D::left));
    harness->Frames(12);
    EXPECT_EQ(token.x, 1);
    host->StartRoutine(controller.PushMove(D::up));
    harness->Frames(12);
    EXPECT_EQ(token.y, 2);
    EXPECT_EQ(token.x, 1);
}

// ---- Undo ----------------------------------------------------------------------------------------------

class UndoTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        SaveManager::Instance().CoinTransact(5);
    }
    // The sound player registers on its first frame.
    void Sounds() {
        MakeSoundPlayer();
        harness->Frame();
    }
    int Coins() { return SaveManager::Instance().Coins(); }
    // A move as the token takes it: recorded, counted, then the cell changes.
    void Move(D d) {
        controller.QueueMove(d, true);
        controller.HandleMovement();
    }
};

TEST_F(UndoTest, EmptyStackOnlyPlaysTheSound) {
    Place({"S.."}, 0, 0);
    Sounds();
    controller.UndoOneMove();
    EXPECT_EQ(audio.Count("undo"), 1);
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    EXPECT_EQ(token.x, 0);
}

TEST_F(UndoTest, PlainMoveComesBackAndCostsACoinWhileThereIsOne) {
    Place({"S..."}, 0, 0);
    token.right->SetActive(true);
    Move(D::right);
    Move(D::right);
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 1);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1);
    EXPECT_EQ(Coins(), 4);
    EXPECT_FALSE(token.right->ActiveSelf());
    SaveManager::Instance().CoinTransact(-4);
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(UndoTest, UndoOffADropRestoresTheColourBeneath) {
    Place({"SG."}, 0, 0);
    LevelData& d = LevelData::Instance();
    d.PushColorStack(TouchColor::purple);
    Move(D::right);
    // What the drop does on arrival.
    token.color = TouchColor::green;
    d.PushColorStack(TouchColor::green);
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(token.color, TouchColor::purple);
    EXPECT_EQ(d.PlayerColorStack, (std::vector<TouchColor>{TouchColor::purple}));
}

TEST_F(UndoTest, UndoBackOntoADropKeepsItsColourAndOneEntryPerVisit) {
    Place({"B.."}, 0, 0, TouchColor::blue);
    LevelData& d = LevelData::Instance();
    d.PushColorStack(TouchColor::purple);
    d.PushColorStack(TouchColor::blue);
    Move(D::right);
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(token.color, TouchColor::blue);
    // The drop pushes its colour again when it sees the token arrive.
    EXPECT_EQ(d.PlayerColorStack, (std::vector<TouchColor>{TouchColor::purple}));
}

TEST_F(UndoTest, UndoOffTheTileThatSolvedThePuzzleShutsTheDoor) {
    Place({"Su.T."}, 0, 0);
    harness->Frame();  // the tiles take their pictures
    LevelData& d = LevelData::Instance();
    Move(D::right);
    auto* tile = At<TouchTile>(1, 0);
    tile->ChangeColor(TouchColor::purple);
    tile->Lit = true;
    ASSERT_TRUE(d.CheckTouchSolution());
    ASSERT_EQ(Cell(3, 0), int(TileID::normal));
    controller.UndoOneMove();
    EXPECT_FALSE(tile->Lit);
    EXPECT_FALSE(tile->CheckCorrect());
    EXPECT_FALSE(d.TouchPuzzleComplete);
    EXPECT_EQ(Cell(3, 0), int(TileID::touchDoor));
    EXPECT_TRUE(ObjectAt(3, 0)->ActiveSelf());
}

TEST_F(UndoTest, UndoOffAndOntoADoubleTakesBackOneHalfEach) {
    Place({"Saa."}, 0, 0, TouchColor::blue);
    harness->Frame();
    auto* first = At<TouchTileDouble>(1, 0);
    auto* second = At<TouchTileDouble>(2, 0);
    Move(D::right);
    first->ChangeColor(TouchColor::blue);
    Move(D::right);
    second->ChangeColor(TouchColor::blue);
    ASSERT_TRUE(first->LeftLit && second->LeftLit);
    controller.UndoOneMove();
    // Off the second: its blue half goes dark. Onto the first: its blue half goes dark too, to be lit
    // again when the tile sees the token arrive.
    EXPECT_FALSE(second->LeftLit);
    EXPECT_EQ(second->TouchLit, TouchLit::off);
    EXPECT_FALSE(first->LeftLit);
    EXPECT_EQ(token.x, 1);
}

TEST_F(UndoTest, KeysAndOpenedDoorsStayTaken) {
    Place({"Sk.D."}, 0, 0);
    token.keys = 1;
    Move(D::right);
    LevelData::Instance().AddDeadTrigger(Index(1, 0), ObjectAt(1, 0));
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(token.keys, 1);
    EXPECT_EQ(Cell(1, 0), int(TileID::normal));
}

TEST_F(UndoTest, UndoAfterATeleportGoesBackToTheCellBeforeTheMove) {
    Place({"S0..1"}, 0, 0);
    Move(D::right);
    token.x = 4;  // what the teleporter does: not a move, nothing recorded
    controller.UndoOneMove();
    EXPECT_EQ(token.x, 0);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    EXPECT_FALSE(LevelData::Instance().PopMoveStack().has_value());
}

}  // namespace
}  // namespace quorvel::test
