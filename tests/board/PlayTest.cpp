// Whole-scene play: small levels played key by key through the board loader, the token and the board objects.
#include "board/BoardFixture.h"
#include "game/board/SimpleTriggers.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "game/core/SceneNames.h"

using namespace quorvel;
using namespace quorvel::test;

using PlayTest = BoardScene;
using Pos = std::pair<int, int>;

// The teleporter links and the push chains are tables, played in both update orders:
// tests/triggers/BoardObjectsTest.cpp.

TEST_F(PlayTest, KeysOpenAsManyNeighbouringDoorsAsTheyCan) {
    // Two doors next to (4,1): to its right and above it.
    struct Case {
        const char* row;
        int keysBefore, opened;
    };
    for (const Case& c : {Case{"#Skk.D.#", 2, 2}, Case{"#S.k.D.#", 1, 1}}) {
        SCOPED_TRACE(c.row);
        NextCase();
        Play(LevelText({"########", "####D###", c.row, "########"}));
        engine::GameObject* right = ObjectAt(5, 1);
        engine::GameObject* upper = ObjectAt(4, 2);
        Moves("RR");
        EXPECT_EQ(Token().numKeys, c.keysBefore);
        Moves("R");
        EXPECT_EQ(Token().numKeys, 0);
        EXPECT_EQ(!right->ActiveSelf() + !upper->ActiveSelf(), c.opened);
        EXPECT_EQ((Level().GetTile(5, 1) == int(TileID::normal)) + (Level().GetTile(4, 2) == int(TileID::normal)),
                  c.opened);
    }
}

// The token lights u at (2,1), takes blue from the drop at (3,1) and lights b at (4,1) with it.
// With no goal in the level, the second lit tile completes it on the third move, so the two moves
// left after the first R of "RLL" must change nothing.
TEST_F(PlayTest, TouchPuzzleCompletesALevelWithoutGoal) {
    Play(LevelText({"######", "#SuBb#", "######"}));
    Moves("RR");
    EXPECT_FALSE(Completed());
    EXPECT_EQ(Token().color, TouchColor::blue);
    Moves("RLL");
    EXPECT_TRUE(Completed());
    const content::ReplayState s = replay.State();
    EXPECT_EQ(s.moves, 3) << "moves after completion are not taken";
    EXPECT_EQ(s.touchCorrect, 2);
    EXPECT_EQ(s.touchTotal, 2);
    EXPECT_FALSE(Token().GetGameObject()->ActiveSelf()) << "the token is hidden at completion";
    EXPECT_EQ(replay.GetCompleteHandler()->turnsTaken, 3);
}

namespace {
// A blue-green double between a blue and a green drop; the goal is shut away so lighting it only opens doors.
const std::vector<std::string> kDouble = {"#########", "#B.a.G#*#", "#..S..#D#", "#########"};
}  // namespace

TEST_F(PlayTest, DoubleTileLightsInEitherOrderAndUndoTakesBackOneHalf) {
    struct Case {
        const char* what;
        const char* moves;            // ends on the double with both halves lit
        bool leftAfterUndo, rightAfterUndo;
        const char* pictureAfterUndo;
    };
    const Case cases[] = {
        {"blue, then green", "LLURRRRLL", true, false, "touchDoubleBlueGreenLeft"},
        {"green, then blue", "RRULLLLRR", false, true, "touchDoubleBlueGreenRight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        Play(LevelText(kDouble));
        Moves(c.moves);
        auto* tile = At<TouchTileDouble>(3, 2);
        ASSERT_EQ(At(), Pos(3, 2));
        EXPECT_EQ(tile->TouchLit, TouchLit::lit);
        EXPECT_EQ(tile->spriteRenderer->SpriteImage, tile->litSprite);
        EXPECT_FALSE(Completed()) << "the level has a goal";
        Moves("Z");
        EXPECT_EQ(tile->TouchLit, TouchLit::half);
        EXPECT_EQ(tile->LeftLit, c.leftAfterUndo);
        EXPECT_EQ(tile->RightLit, c.rightAfterUndo);
        ASSERT_TRUE(tile->spriteRenderer->SpriteImage);
        EXPECT_EQ(tile->spriteRenderer->SpriteImage->Name, c.pictureAfterUndo);
    }
}

// The token picks up green at (2,1) and walks on to (3,1). The first undo puts it back on the
// drop, which colours it again, so the stack holds two colours there. The second undo leaves the
// drop, and the token has to be purple again, as at the start.
TEST_F(PlayTest, UndoAfterADropKeepsItsColourUntilTheDropItselfIsUndone) {
    Play(LevelText({"#####", "#SG.#", "#####"}));
    Moves("RR");
    EXPECT_EQ(Token().color, TouchColor::green);
    Moves("Z");
    EXPECT_EQ(At(), Pos(2, 1));
    EXPECT_EQ(Token().color, TouchColor::green);
    EXPECT_EQ(Level().PlayerColorStack.size(), 2u) << "the drop pushed its colour again on the token's return";
    Moves("Z");
    EXPECT_EQ(At(), Pos(1, 1));
    EXPECT_EQ(Token().color, TouchColor::purple);
    EXPECT_EQ(Level().PlayerMoves, 0);
}

// The notice must appear between 0.3 and 0.6 seconds after the key press, with one frame of slack
// at 60 frames a second, and must go away again within the same upper limit after an undo.
TEST_F(PlayTest, StuckNoticeFollowsTheDeadEndAfterADelay) {
    // Past a purple touch tile, which stays lit: nowhere to go. The goal is walled off, so that lighting
    // the tile does not end the level.
    Play(LevelText({"######", "#Su.#*", "######"}));
    Moves("R");
    // This step is a bare tap, not a call of Moves, because the frames are counted from the key
    // press onwards.
    harness.TapKey(engine::Key::D);
    ASSERT_EQ(At(), Pos(3, 1));
    int frames = 2;  // the tap itself
    // The limit of 120 frames keeps the loop from running for ever. A notice that does not appear
    // ends it at 2 seconds, which fails the upper bound below.
    while (!Token().cantMove1->ActiveSelf() && frames < 120) {
        harness.Frame();
        ++frames;
    }
    const float shownAfter = float(frames) / 60.f;
    EXPECT_GE(shownAfter, 0.3f);
    EXPECT_LE(shownAfter, 0.6f + 1.f / 60.f);
    EXPECT_TRUE(replay.State().stuck);

    harness.TapKey(engine::Key::E);  // undo: back onto the tile, with the spawn open again
    frames = 2;
    while (Token().cantMove1->ActiveSelf() && frames < 120) {
        harness.Frame();
        ++frames;
    }
    EXPECT_LE(float(frames) / 60.f, 0.6f + 1.f / 60.f);
    EXPECT_FALSE(Token().cantMove1->ActiveSelf());
}

// The walk takes the key at 2, which opens the door at 3, and ends on the touch tile at 4, so the
// reset has to undo a change of each kind. The objects are checked along with the tile codes and
// the texts, as each holds its own part of the state.
TEST_F(PlayTest, ResetRestoresKeysDoorsTouchTilesAndCounters) {
    Play(LevelText({"########", "#SkDu.#*", "########"}));
    Moves("RRR");
    engine::GameObject* key = ObjectAt(2, 1);
    engine::GameObject* door = ObjectAt(3, 1);
    auto* touch = At<TouchTile>(4, 1);
    ASSERT_EQ(At(), Pos(4, 1));
    ASSERT_FALSE(key->ActiveSelf());
    ASSERT_FALSE(door->ActiveSelf());
    ASSERT_TRUE(touch->Lit);
    ASSERT_EQ(Level().PlayerMoves, 3);

    Moves("X");
    EXPECT_EQ(At(), Pos(1, 1));
    EXPECT_EQ(Level().PlayerMoves, 0);
    EXPECT_EQ(Token().numKeys, 0);
    EXPECT_EQ(Token().keyUIText->Value, "");
    EXPECT_EQ(Token().moveCounterText->Value, "0");
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_TRUE(door->ActiveSelf());
    EXPECT_EQ(Level().GetTile(2, 1), int(TileID::key));
    EXPECT_EQ(Level().GetTile(3, 1), int(TileID::keyDoor));
    EXPECT_FALSE(touch->Lit);
    EXPECT_EQ(touch->ShownColor(), TouchColor::off);
    EXPECT_EQ(Level().TouchSolutionNCorrect(), 0);
    EXPECT_EQ(Token().touchCounterText->Value, "0/1");
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels) << "the clock stops until the next first move";

    // The same walk again shows that the restored key and door work and do not just look restored.
    Moves("RRR");
    EXPECT_EQ(At(), Pos(4, 1)) << "the key opens the door again";
}

// Half a second of idle frames must leave the timer at 0. After the first move, 60 frames must add
// 1 second; the starting value is subtracted because the move itself has already run some of the
// clock.
TEST_F(PlayTest, FirstMoveStartsTheClock) {
    Play(LevelText({"#####", "#S..#", "#####"}));
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels) << "the board stands between levels until the player acts";
    EXPECT_EQ(Level().Timer, 0.f);
    harness.Frames(30);
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels);
    EXPECT_EQ(Level().Timer, 0.f) << "the clock waits for the first move";
    Moves("R");
    EXPECT_FALSE(GameManager::Instance()->Inbetweenlevels);
    const float started = Level().Timer;
    EXPECT_GT(started, 0.f);
    harness.Frames(60);
    EXPECT_NEAR(Level().Timer - started, 1.f, 1e-3f) << "then it counts frame time";
}

TEST_F(PlayTest, ResultDoesNotDependOnTheUpdateOrder) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<std::pair<Cell, Cell>> links;
        const char* moves;
    };
    const Case cases[] = {
        {{"#########", "#S.0>>.1#", "#########"}, {{{3, 1}, {7, 1}}}, "RRLLRRZ"},
        {{"########", "####D###", "#Skk.D.#", "########"}, {}, "RRRURX"},
        {{"######", "#SuBb#", "######"}, {}, "RRR"},
        {kDouble, {}, "LLURRRRLLZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        content::ReplayState results[2];
        for (int reversed = 0; reversed < 2; ++reversed) {
            NextCase();
            std::string error;
            ASSERT_TRUE(content::LoadLevelFromText("fixture", LevelText(c.rows, c.links), &error)) << error;
            harness.LoadScene(SceneNames::GameMobile);
            engine::ActiveScene().SetReverseUpdateOrder(reversed == 1);
            ASSERT_TRUE(replay.WaitUntilReady());
            replay.Settle();
            Moves(c.moves);
            results[reversed] = replay.State();
        }
        engine::ActiveScene().SetReverseUpdateOrder(false);
        // The clock may start one frame apart: the move that starts it and the clock's own step share a frame.
        EXPECT_NEAR(results[0].time, results[1].time, 1.f / 60.f + 1e-4f);
        results[1].time = results[0].time;
        EXPECT_EQ(content::ToJson(results[0]), content::ToJson(results[1]));
    }
}

TEST_F(PlayTest, ScreenButtonsUndoResetAndPause) {
    Play(LevelText({"######", "#S...#", "######"}));
    // ScreenRect gives x, y, width and height in the four parts of the vector, so half the width
    // and height lead from the corner to the middle of the button.
    auto centreOf = [](const char* name) {
        const glm::vec4 r = engine::ActiveScene().Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    };
    Moves("RRR");
    harness.Click(centreOf("UndoButton"));
    // A click is not followed by any waiting of its own here, so the token must settle before its
    // position is read.
    replay.Settle();
    EXPECT_EQ(At(), Pos(3, 1));
    EXPECT_EQ(Level().PlayerMoves, 2);
    harness.Click(centreOf("ResetButton"));
    replay.Settle();
    EXPECT_EQ(At(), Pos(1, 1));
    EXPECT_EQ(Level().PlayerMoves, 0);

    harness.Click(centreOf("PauseButton"));
    EXPECT_TRUE(GameManager::Instance()->Paused);
    // Find returns null for the hidden board, which serves as the sign that it is switched off.
    EXPECT_FALSE(engine::ActiveScene().Find("Board")) << "the board hides while paused";
    Moves("R");
    EXPECT_EQ(At(), Pos(1, 1)) << "no moves while paused";
    harness.TapKey(engine::Key::Escape);
    EXPECT_FALSE(GameManager::Instance()->Paused);
    Moves("R");
    EXPECT_EQ(At(), Pos(2, 1));
}
