// The token on small boards: spawning, indicators, pointer moves, the stuck notice, reset and the clock.
#include <gtest/gtest.h>

#include "core/PlayFixture.h"
#include "engine/Platform.h"

namespace quorvel::test {
namespace {

using engine::Key;

// Checks the token on boards small enough to work out by hand. A test builds its board with Start,
// or with Build when something has to happen before the spawn, then drives input through Step,
// held keys or the pointer and reads the token, the board and the LevelData singleton. Keys that
// are set by hand stay down until they are released, which lets a test stop in the middle of a
// slide. Pointer tests must call AddCamera after the board is up, since it attaches the press area
// to the token, and ScreenOf needs that camera.
class PlayerTest : public PlayFixture {
protected:
    // A square screen and a camera on the axis looking at the board, so pointer pixels map straight to it.
    void AddCamera() {
        engine::Screen::Set(600, 600);
        auto* object = Scene().CreateObject("Camera");
        object->Tag = "MainCamera";
        object->GetTransform().LocalPosition = glm::vec3(0.f, 0.f, -2.f);
        object->AddComponent<engine::Camera>();
        // Three cells each way around the token; the token is scaled flat along its own y.
        auto* area = player->GetGameObject()->AddComponent<engine::PointerArea>();
        const float ts = LevelData::Instance().TileScale();
        // The token's scale is ts across and 0.00053435267 along its y, so this size comes to 6 *
        // ts both ways once scaled.
        area->Size = glm::vec2(6.f, 6.f * ts / 0.00053435267f);
    }
    // Whole numbers give the centre of a cell and fractions move away from it: 3.2 is a fifth of a
    // cell right of the centre of column 3. The point lies in the board's plane, z 0.
    glm::vec2 ScreenOf(float cellX, float cellY) {
        const LevelData& d = LevelData::Instance();
        const glm::vec3 world(d.BoardSize.x + cellX * d.TileScale() + d.HalfTileScale(),
                              d.BoardSize.y + cellY * d.TileScale() + d.HalfTileScale(), 0.f);
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    // A missing object counts as not showing.
    bool Showing(engine::GameObject* o) { return o && o->ActiveSelf(); }
};

TEST_F(PlayerTest, SpawnPlacesTheTokenAndDrawsItsOptions) {
    // The token is in the middle of a three by three board with a wall below it, so three
    // directions are open.
    Start({"...",
           ".S.",
           ".#."});
    EXPECT_TRUE(player->playerSpawned);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(player->y, 1);
    const float ts = LevelData::Instance().TileScale();
    EXPECT_EQ(player->GetTransform().LocalScale, glm::vec3(ts, 0.00053435267f, ts));
    // The board is centred on the origin, so the middle cell of three has x 0.
    EXPECT_NEAR(player->GetTransform().LocalPosition.x, 0.f, 1e-6f);
    EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition.z, -0.006f);
    // Compared as a list, so the order of the directions matters as well.
    EXPECT_EQ(player->options, (std::vector<Direction>{Direction::up, Direction::left, Direction::right}));
    EXPECT_TRUE(Showing(player->upIndicator));
    EXPECT_TRUE(Showing(player->leftIndicator));
    EXPECT_TRUE(Showing(player->rightIndicator));
    EXPECT_FALSE(Showing(player->downIndicator));
    const auto& t = player->upIndicator->GetTransform();
    // One tile above the token, which itself sits at height 0.
    EXPECT_NEAR(t.LocalPosition.y, ts, 1e-6f);
    EXPECT_EQ(t.LocalScale, glm::vec3(ts));
    EXPECT_EQ(player->upIndicator->Parent(), board);
    EXPECT_TRUE(player->emission->Emitting);
    EXPECT_EQ(player->bodySprite->Name, "playerPurple");
    EXPECT_EQ(LevelData::Instance().PlayerColorStack, std::vector<TouchColor>{TouchColor::purple});
}

TEST_F(PlayerTest, SpawnOnCellZeroLeavesTheTokenOut) {
    // The start is the bottom left cell, index 0. No token is spawned there, and a key press
    // neither counts as a move nor shows an indicator.
    Start({"...",
           "S.."});
    EXPECT_FALSE(player->playerSpawned);
    Step(Key::D);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
    EXPECT_FALSE(Showing(player->rightIndicator));
}

TEST_F(PlayerTest, KeyHeldAtTheSpawnStaysClosedUntilReleased) {
    // Built in steps instead of with Start, because the key has to be down before the load event
    // spawns the token.
    Build({"S..", "###"});
    harness->Frame();
    engine::Input::SetKey(Key::D, true);
    LoadCompleteEvent.Invoke();
    harness->Frames(3);
    EXPECT_EQ(player->x, 0);
    engine::Input::SetKey(Key::D, false);
    // The release must be seen for a frame before the next press can count as a new one.
    harness->Frame();
    Step(Key::D);
    EXPECT_EQ(player->x, 1);
}

TEST_F(PlayerTest, ResetOrUndoKeyTakesNoMoveThatFrame) {
    Start({"S...", "####"});
    // Reset and a direction go down in the same frame; the direction must lose, or the token would
    // leave its start straight after the reset.
    engine::Input::SetKey(Key::R, true);
    engine::Input::SetKey(Key::D, true);
    harness->Frame();
    EXPECT_EQ(player->x, 0);
    engine::Input::SetKey(Key::R, false);
    engine::Input::SetKey(Key::D, false);
    harness->Frame();
    // The same with undo. There is no move to take back, so x would change here only through the
    // direction key.
    engine::Input::SetKey(Key::E, true);
    engine::Input::SetKey(Key::D, true);
    harness->Frame();
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
}

TEST_F(PlayerTest, StuckNoticeFollowsTheSituationWithADelay) {
    // The token is walled in, and the one neighbour that is not a wall is a locked door.
    Start({"###",
           "#SD",
           "###"});
    const double start = engine::Time::GameTime();
    // The limit of 120 frames keeps a notice that never comes from hanging the test.
    ASSERT_TRUE(harness->RunUntil([&] { return player->cantMove1->ActiveSelf(); }, 120));
    const double shown = engine::Time::GameTime() - start;
    // The notice must come no sooner than 0.3 and no later than 0.6 game seconds, plus one frame
    // because the state is looked at between frames. The 1e-6 absorbs rounding.
    EXPECT_GE(shown, 0.3 - 1e-6);
    EXPECT_LE(shown, 0.6 + harness->FrameDelta() + 1e-6);
    // A key opens the door beside the token; the notice goes within the same delay.
    player->AddKey();
    // The token already stands beside the door, so a single frame with a key is enough to open it.
    harness->Frame();
    ASSERT_EQ(Cell(2, 1), int(TileID::normal));
    const double opened = engine::Time::GameTime();
    ASSERT_TRUE(harness->RunUntil([&] { return !player->cantMove1->ActiveSelf(); }, 120));
    EXPECT_LE(engine::Time::GameTime() - opened, 0.6 + harness->FrameDelta() + 1e-6);
}

TEST_F(PlayerTest, BriefDeadEndDuringASlideShowsNoNotice) {
    // Seven push tiles from x 1 to 7 carry the token to x 8. It cannot choose a move while on
    // them, but must not be reported as stuck.
    Start({"S>>>>>>>.", "#########"});
    Step(Key::D);
    harness->Frames(90);
    EXPECT_EQ(player->x, 8);
    EXPECT_FALSE(player->cantMove1->ActiveSelf());
}

TEST_F(PlayerTest, ResetPutsEverythingBack) {
    // Walking right, the token takes the key at x 1, which opens the door at x 2, lights the
    // purple tile at x 3 and turns blue at x 4. That leaves something of each kind for the reset
    // to undo.
    Start({"SkDuB.*", "#######"});
    LevelData& d = LevelData::Instance();
    engine::GameObject* key = ObjectAt(1, 1);
    engine::GameObject* door = ObjectAt(2, 1);
    for (int i = 0; i < 4; ++i) Step(Key::D);
    ASSERT_EQ(player->x, 4);
    ASSERT_EQ(player->color, TouchColor::blue);
    ASSERT_FALSE(key->ActiveSelf());
    ASSERT_FALSE(door->ActiveSelf());
    ASSERT_EQ(Shown(ObjectAt(3, 1)), "touchPurple");
    game->Inbetweenlevels = false;
    d.Timer = 3.5f;
    // The reset must add the level's time to the stored one before clearing the timer: 10 + 3.5 =
    // 13.5. In the other order, the stored value would stay at 10.
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", 10.f);

    Step(Key::R);
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(player->y, 1);
    EXPECT_EQ(player->color, TouchColor::purple);
    EXPECT_EQ(player->bodySprite->Name, "playerPurple");
    EXPECT_EQ(player->numKeys, 0);
    EXPECT_EQ(player->keyUIText->Value, "");
    EXPECT_EQ(d.PlayerMoves, 0);
    EXPECT_EQ(player->moveCounterText->Value, "0");
    EXPECT_FLOAT_EQ(d.Timer, 0.f);
    EXPECT_TRUE(game->Inbetweenlevels);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("GameTimeSinceLastAd"), 13.5f);
    EXPECT_TRUE(engine::Log::Contains("GameTimeSinceLastAd: 13.5"));
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_TRUE(door->ActiveSelf());
    EXPECT_EQ(Cell(1, 1), int(TileID::key));
    EXPECT_EQ(Cell(2, 1), int(TileID::keyDoor));
    EXPECT_EQ(Shown(ObjectAt(3, 1)), "touchPurpleUnlit");
    EXPECT_EQ(player->touchCounterText->Value, "0/1");
    EXPECT_EQ(d.PlayerColorStack, std::vector<TouchColor>{TouchColor::purple});
    // The history goes too; otherwise an undo after the reset would step back into the previous
    // attempt.
    EXPECT_FALSE(d.PopMoveStack().has_value());
    EXPECT_EQ(audio.Count("resetLevel"), 1);
    // Playable again: the key is there to take, and it opens the door again.
    Step(Key::D);
    EXPECT_FALSE(key->ActiveSelf());
    EXPECT_FALSE(door->ActiveSelf());
    // The key and the door used just now. Entries left from before the reset would make it more
    // than two.
    EXPECT_EQ(d.DeadTriggersNew.size(), 2u);
}

TEST_F(PlayerTest, ResetInTheMiddleOfASlideStopsIt) {
    Start({"S>....", "######"});
    engine::Input::SetKey(Key::D, true);
    harness->Frames(3);
    engine::Input::SetKey(Key::D, false);
    // Makes sure that the slide is really under way; otherwise the reset would be tested on a
    // token at rest.
    ASSERT_NE(player->pushMoveOffset.x, 0.f);
    player->ResetButton();
    // Long enough for a slide that was not cancelled to move the token off its start again.
    harness->Frames(20);
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(player->pushMoveOffset, glm::vec2(0.f));
}

// Undo pressed mid-slide used to step back from a cell the slide then overwrote: a free step.
TEST_F(PlayerTest, UndoDuringASlideWaitsAndTheUndoAfterItTakesTheWholeSlideBack) {
    // From x 1 the token steps onto the push tile at x 2 and slides to x 3.
    Start({"#S>..#", "######"});
    LevelData& d = LevelData::Instance();
    engine::Input::SetKey(Key::D, true);
    harness->Frames(3);
    engine::Input::SetKey(Key::D, false);
    ASSERT_NE(player->pushMoveOffset.x, 0.f) << "the slide should be under way";
    Step(Key::E);
    player->UndoOneMove();  // the button goes the same way
    EXPECT_EQ(d.PlayerMoves, 1);
    // Waits for both the offset and the lock to clear, as undo is to be tried again only when the
    // slide has fully ended.
    ASSERT_TRUE(harness->RunUntil([&] { return player->pushMoveOffset.x == 0.f && !player->pushMoveLockMovement; }, 120));
    harness->Frame();
    EXPECT_EQ(player->x, 3);
    EXPECT_EQ(d.PlayerMoves, 1);
    // The step and the slide were stored as one move, so a single undo goes from x 3 to x 1 and
    // empties the history.
    Step(Key::E);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(d.PlayerMoves, 0);
    EXPECT_FALSE(d.PopMoveStack().has_value());
}

// A key that goes down and up between two frames (a quick tap) is still a move, and the next tap moves again.
TEST_F(PlayerTest, TapShorterThanAFrameMoves) {
    Start({"S...", "####"});
    for (Key key : {Key::D, Key::Right, Key::D}) {
        // Down and up with no frame in between, so the key is no longer held when the frame runs;
        // the press itself has to be remembered. The arrow key in the middle shows that it works
        // like D.
        engine::Input::SetKey(key, true);
        engine::Input::SetKey(key, false);
        harness->Frames(2);
    }
    EXPECT_EQ(player->x, 3);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 3);
}

TEST_F(PlayerTest, UndoRaisesTheCoinEvent) {
    Start({"S..", "###"});
    int raised = 0;
    // Subscribed before the move as well, so a count of one shows that the undo raised the event
    // and the move did not.
    player->UpdateCoinsTextEvent.Subscribe([&] { ++raised; });
    Step(Key::D);
    Step(Key::E);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(player->x, 0);
}

TEST_F(PlayerTest, FirstKeyboardMoveStartsTheClock) {
    Start({"S..", "###"});
    // Put back by hand, so that the change can be tied to the first move. The idle frames show
    // that time alone does not start the clock.
    game->Inbetweenlevels = true;
    harness->Frames(3);
    EXPECT_TRUE(game->Inbetweenlevels);
    Step(Key::D);
    EXPECT_FALSE(game->Inbetweenlevels);
}

TEST_F(PlayerTest, PressOnTheTokenStartsTheClockWithoutMoving) {
    Start({"...",
           ".S.",
           "..."});
    AddCamera();
    game->Inbetweenlevels = true;
    // The centre of the token's own cell, so there is no direction to go in.
    harness->PointerDown(ScreenOf(1, 1));
    harness->Frames(3);
    harness->PointerUp();
    EXPECT_FALSE(game->Inbetweenlevels);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
}

TEST_F(PlayerTest, HeldPointerWalksTheTokenTowardsIt) {
    Start({".....",
           ".S...",
           "....."});
    AddCamera();
    harness->Frame();
    // Right of the token and slightly above it: 2.2 cells across against 0.1 up, so the walk goes
    // sideways. At x 3 the pointer is inside the token's cell, which is why ten frames give two
    // moves and no more.
    harness->PointerDown(ScreenOf(3.2f, 1.1f));
    harness->Frames(10);
    harness->PointerUp();
    harness->Frame();
    EXPECT_EQ(player->x, 3);
    EXPECT_EQ(player->y, 1);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 2);
}

TEST_F(PlayerTest, PointerOnADiagonalOrTowardsABlockedCellDoesNothing) {
    Start({"...",
           ".S#",
           "..."});
    AddCamera();
    harness->Frame();
    // One cell right and one up, so neither direction outweighs the other and no move is chosen.
    harness->PointerDown(ScreenOf(2, 2));  // exactly on the diagonal
    harness->Frames(5);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(player->y, 1);
    harness->PointerMove(ScreenOf(2, 1));  // the wall: its indicator is not showing
    harness->Frames(5);
    harness->PointerUp();
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
}

TEST_F(PlayerTest, PausedTokenTakesNoInputOutsideTheEditor) {
    Start({"S..", "###"});
    game->Paused = true;
    Step(Key::D);
    EXPECT_EQ(player->x, 0);
    // The game is still paused; editor mode alone lets the same key through.
    LevelManager::Instance().editorMode = true;
    Step(Key::D);
    EXPECT_EQ(player->x, 1);
}

TEST_F(PlayerTest, FaceComesFromTheStoredChoice) {
    EncryptedPrefs::SetInt("Face", 3);
    Load({"S..", "###"});
    auto faces = std::make_shared<engine::SpriteAtlas>();
    // Both faces are in the atlas, so falling back to face0 would be noticed.
    for (const char* name : {"face0", "face3"}) {
        auto s = std::make_shared<engine::Sprite>();
        s->Name = name;
        faces->Add(s);
    }
    auto* object = Scene().CreateObject("Player");
    // Switched off while the atlas and the face renderer are assigned, so that they are in place
    // when the token starts up on activation.
    object->SetActive(false);
    auto* token = object->AddComponent<Player>();
    token->faceAtlas = faces;
    token->faceSprite = Scene().CreateObject("Face", object)->AddComponent<engine::SpriteRenderer>();
    object->SetActive(true);
    ASSERT_TRUE(token->faceSprite->SpriteImage);
    EXPECT_EQ(token->faceSprite->SpriteImage->Name, "face3");
}

}  // namespace
}  // namespace quorvel::test
