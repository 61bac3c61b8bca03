// Board objects on small hand-built boards run frame by frame: teleporters, keys and doors, drops, push
// chains, single and double touch tiles, the goal and the touch door, in either update order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include "core/PlayFixture.h"

namespace quorvel::test {
namespace {

using engine::Key;

// Every rule must hold whichever order the engine runs the token and the board objects in; Param holds the
// order (and, for a table, the row).
template <class Param>
class InEitherOrder : public PlayFixture, public ::testing::WithParamInterface<Param> {
protected:
    virtual bool Reversed() const = 0;
    void Begin(const std::vector<std::string>& rows, std::vector<Vector2f> links = {}) {
        Build(rows, std::move(links));
        Scene().SetReverseUpdateOrder(Reversed());
        // As in play, the board is ready (its objects have had their first frame) before the token spawns.
        harness->Frame();
        LoadCompleteEvent.Invoke();
        harness->Frame();
    }
    void Walk(std::initializer_list<Key> keys) {
        for (Key k : keys) Step(k);
    }
    std::vector<TouchColor> Colours() { return LevelData::Instance().PlayerColorStack; }
};

class BoardTest : public InEitherOrder<bool> {
protected:
    bool Reversed() const override { return GetParam(); }
};

// Runs each TEST_P twice: with false as "Creation" and with true as "Reversed". A rule that holds
// in one order alone fails under the matching name.
INSTANTIATE_TEST_SUITE_P(UpdateOrder, BoardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reversed" : "Creation"; });

// A table row's test name: the update order, then the row's words run together.
std::string RowName(bool reversed, const char* words) {
    std::string name = reversed ? "Reversed_" : "Creation_";
    for (const char* c = words; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

// A table of rows, each played in either order; a row names itself in its `name`.
template <class Row>
class RowTable : public InEitherOrder<std::tuple<bool, Row>> {
protected:
    bool Reversed() const override { return std::get<0>(this->GetParam()); }
    const Row& Case() const { return std::get<1>(this->GetParam()); }
};
struct RowTableName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return RowName(std::get<0>(info.param), std::get<1>(info.param).name);
    }
};

// ---- Teleporters ---------------------------------------------------------------------------------------

// One table for the teleporter links: where each teleporter sends the token (0: nowhere), then legs of key
// presses, each ending with the token on a cell it keeps for the next frames, with the moves counted so far
// (teleports are not moves) and, where given, the teleport sounds played so far.
struct TeleportLeg {
    std::vector<Key> keys;
    int x, y;
    int moves = -1;      // -1: not checked
    int teleports = -1;  // -1: not checked
};
struct TeleportCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<Vector2f> links;
    std::vector<std::pair<std::pair<int, int>, int>> destinations;  // a teleporter's cell and its destination
    std::vector<TeleportLeg> legs;
};

const TeleportCase TeleportCases[] = {
    {"a single link works both ways without bouncing",
     {".0.S.1"},
     {{1, 5}},
     {{{1, 0}, 5}, {{5, 0}, 1}},  // the second by the return link
     {{{Key::A, Key::A}, 5, 0, 2, 1}, {{Key::A, Key::D}, 1, 0}}},
    {"a single link between walls: re-entering its end sends the token back",
     {"########", "#S.0#1.#", "########"},
     {{11, 13}},
     {{{3, 1}, 13}, {{5, 1}, 11}},
     {{{Key::D, Key::D}, 5, 1}, {{Key::D}, 6, 1}, {{Key::A}, 3, 1, 4}}},
    {"two links into one teleporter leave it without a way back",
     {"0.1.2", "..S.."},
     {{5, 7}, {9, 7}},
     {{{0, 1}, 7}, {{4, 1}, 7}, {{2, 1}, 0}},
     {{{Key::W}, 2, 1}}},
    {"two links into one teleporter: both lead there, and it sends nowhere",
     {"########", "#0S.1.2#", "########"},
     {{9, 12}, {14, 12}},
     {{{4, 1}, 0}},
     {{{Key::A}, 4, 1}, {{Key::D, Key::D}, 4, 1}, {{Key::A, Key::D}, 4, 1}}},
};

class TeleportTable : public RowTable<TeleportCase> {};

void PrintTo(const TeleportCase& c, std::ostream* out) { *out << c.name; }

TEST_P(TeleportTable, SendsTheTokenWhereTheLinksSay) {
    {
        const TeleportCase& c = Case();
        Begin(c.board, c.links);
        for (const auto& [cell, destination] : c.destinations) {
            ASSERT_NE(At<Teleporter>(cell.first, cell.second), nullptr);
            EXPECT_EQ(At<Teleporter>(cell.first, cell.second)->DestinationTeleporterIndex, destination);
        }
        for (const TeleportLeg& leg : c.legs) {
            for (Key k : leg.keys) Step(k);
            Frames(10);  // the destination does not send the token straight back
            EXPECT_EQ(player->x, leg.x);
            EXPECT_EQ(player->y, leg.y);
            if (leg.moves >= 0) {
                EXPECT_EQ(LevelData::Instance().PlayerMoves, leg.moves);
            }
            if (leg.teleports >= 0) {
                EXPECT_EQ(audio.Count("teleport"), leg.teleports);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, TeleportTable, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(TeleportCases)),
                         RowTableName());

TEST_P(BoardTest, LaterLinkFromTheSameTeleporterWins) {
    // The top row starts at index 12, so the teleporters are 13, 15 and 17. Both links leave 13,
    // and the second replaces the first.
    Begin({".0.1.2",
           ".S....",
           "#....."},
          {{13, 15}, {13, 17}});
    ASSERT_NE(At<Teleporter>(1, 2), nullptr);
    EXPECT_EQ(At<Teleporter>(1, 2)->DestinationTeleporterIndex, 17);
    // The jump shows that the stored destination is the one used: 17 is 2 * 6 + 5, so x 5, y 2.
    Step(Key::W);
    EXPECT_EQ(player->x, 5);
    EXPECT_EQ(player->y, 2);
}

// Links that lead nowhere the token can go: the token steps onto the teleporter at (1,0) and stays there, and
// the log says why.
struct DeadLinkCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<Vector2f> links;
    const char* logged;
    bool loggedOnce;  // else at least once
};

const DeadLinkCase DeadLinkCases[] = {
    {"off the board", {".0S."}, {{1, 70}}, "not on the board", true},
    // A board of four cells, 0 to 3: cell 4 is one past the last one.
    {"one past the last cell", {".0S."}, {{1, 4}}, "leads to cell 4, which is not on the board", false},
    // The level checker refuses a link into a wall; played anyway it put the token inside the wall.
    {"into a wall", {".0S.#"}, {{1, 4}}, "where the token cannot stand", true},
};

class DeadLinkTable : public RowTable<DeadLinkCase> {};

void PrintTo(const DeadLinkCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DeadLinkTable, LeavesTheTokenWhereItIs) {
    const DeadLinkCase& c = Case();
    Begin(c.board, c.links);
    Step(Key::A);
    Frames(3);
    EXPECT_EQ(player->x, 1);
    if (c.loggedOnce) {
        EXPECT_EQ(engine::Log::Count(c.logged), 1);
    } else {
        EXPECT_GE(engine::Log::Count(c.logged), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, DeadLinkTable, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(DeadLinkCases)),
                         RowTableName());

// A link to a cell without a teleporter sends the token there when it could stand there.
TEST_P(BoardTest, LinkToAFloorCellSendsTheTokenThere) {
    Begin({".S0#k"}, {{2, 4}});
    Step(Key::D);
    Frames(3);
    EXPECT_EQ(player->x, 4);
    EXPECT_EQ(player->numKeys, 1);  // the key there is taken as on any arrival
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1);
}

// The teleporter sends the token on before a key door beside it counts it, whether the door's cell comes
// before or after the teleporter's (and so runs before or after it). Where a row goes back, the return link
// brings the token to rest beside the door, which it then opens.
struct DoorBesideTeleporterCase {
    const char* name;
    std::vector<std::string> board;
    std::vector<Vector2f> links;
    int sentToX, doorX, doorY;
    int backX = -1;  // -1: not taken back
};

const DoorBesideTeleporterCase DoorBesideTeleporterCases[] = {
    {"door above", {"...D..", ".Sk0#1"}, {{3, 5}}, 5, 3, 1},
    {"door below", {"Sk0#1.", "..D..."}, {{8, 10}}, 4, 2, 0, 2},
};

class DoorBesideTeleporterTable : public RowTable<DoorBesideTeleporterCase> {};

void PrintTo(const DoorBesideTeleporterCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DoorBesideTeleporterTable, TheTeleporterActsBeforeTheDoor) {
    const DoorBesideTeleporterCase& c = Case();
    Begin(c.board, c.links);
    Walk({Key::D, Key::D});
    Frames(3);
    EXPECT_EQ(player->x, c.sentToX);
    EXPECT_EQ(player->numKeys, 1);
    EXPECT_TRUE(ObjectAt(c.doorX, c.doorY)->ActiveSelf());
    if (c.backX >= 0) {
        Walk({Key::D, Key::A});
        Frames(3);
        EXPECT_EQ(player->x, c.backX);
        EXPECT_EQ(player->numKeys, 0);
        EXPECT_FALSE(ObjectAt(c.doorX, c.doorY)->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, DoorBesideTeleporterTable,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(DoorBesideTeleporterCases)),
                         RowTableName());

// ---- Keys and doors ------------------------------------------------------------------------------------

TEST_P(BoardTest, TwoKeysOpenTwoDoorsInOneFrame) {
    // The start cell touches both doors, one to its left at x 0, y 0 and one above it at x 1, y 1.
    // The two keys lie to the right at x 2 and 3.
    Begin({"#D##",
           "DSkk"});
    Walk({Key::D, Key::D});
    EXPECT_EQ(player->numKeys, 2);
    EXPECT_EQ(player->keyUIText->Value, "Keys: 2");
    // A collected key disappears and its cell turns into an ordinary one.
    EXPECT_FALSE(ObjectAt(2, 0)->ActiveSelf());
    EXPECT_EQ(Cell(2, 0), int(TileID::normal));
    Step(Key::A);
    // The key is set by hand here, so that the doors can be looked at after exactly one frame of
    // arrival.
    engine::Input::SetKey(Key::A, true);
    harness->Frame();
    // Counts the open doors. Depending on the update order they see the token in this frame or in
    // the next, so 0 and 2 are both right; 1 would mean that the doors did not open together.
    const int openAfterArrival = !ObjectAt(0, 0)->ActiveSelf() + !ObjectAt(1, 1)->ActiveSelf();
    EXPECT_TRUE(openAfterArrival == 0 || openAfterArrival == 2) << openAfterArrival;
    engine::Input::SetKey(Key::A, false);
    harness->Frame();
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(player->numKeys, 0);
    EXPECT_EQ(player->keyUIText->Value, "");
    EXPECT_FALSE(ObjectAt(0, 0)->ActiveSelf());
    EXPECT_FALSE(ObjectAt(1, 1)->ActiveSelf());
    EXPECT_EQ(Cell(0, 0), int(TileID::normal));
    EXPECT_EQ(Cell(1, 1), int(TileID::normal));
}

TEST_P(BoardTest, OneKeyOpensOneOfTwoDoors) {
    Begin({"#D#",
           "DSk"});
    Walk({Key::D, Key::A});
    Frames(2);
    EXPECT_EQ(player->numKeys, 0);
    EXPECT_FALSE(ObjectAt(0, 0)->ActiveSelf());  // the lower cell, in either order
    EXPECT_TRUE(ObjectAt(1, 1)->ActiveSelf());
}

TEST_P(BoardTest, DiagonalDoorWaitsForAnOrthogonalNeighbour) {
    // The door is at x 0, y 1. From the start cell at x 1, y 0 it is a diagonal neighbour, so
    // holding the key there must not open it.
    Begin({"D..",
           ".Sk"});
    Walk({Key::D, Key::A});
    Frames(3);
    EXPECT_TRUE(ObjectAt(0, 1)->ActiveSelf());
    EXPECT_EQ(player->numKeys, 1);
    // At x 0, y 0 the token is directly below the door, which opens and takes the key.
    Step(Key::A);
    EXPECT_FALSE(ObjectAt(0, 1)->ActiveSelf());
    EXPECT_EQ(player->numKeys, 0);
}

TEST_P(BoardTest, KeyLabelCountsDown) {
    Begin({"S.."});
    // The count is changed directly, without key tiles: three added and one taken leaves 2. At
    // zero the label is empty rather than "Keys: 0".
    for (int i = 0; i < 3; ++i) player->AddKey();
    player->SubtractKey();
    EXPECT_EQ(player->keyUIText->Value, "Keys: 2");
    player->SubtractKey();
    player->SubtractKey();
    EXPECT_EQ(player->keyUIText->Value, "");
}

// ---- Drops ---------------------------------------------------------------------------------------------

TEST_P(BoardTest, DropRecoloursOnEveryArrivalAndUndoKeepsOneEntryPerVisit) {
    // The wall row underneath keeps the start off cell 0, where the token would not spawn. The
    // start is index 4 here.
    Begin({"SB..", "####"});
    Step(Key::D);
    EXPECT_EQ(player->color, TouchColor::blue);
    EXPECT_EQ(audio.Count("colorChange"), 1);
    Frames(5);  // standing still fires once
    // The stack begins with the colour at the spawn, and the visit to the drop adds one entry.
    EXPECT_EQ(Colours(), (std::vector{TouchColor::purple, TouchColor::blue}));
    const auto beforeLeaving = Colours();
    Step(Key::D);
    // The undo puts the token back on the drop. That return must not count as a new arrival: an
    // extra blue entry would make a later undo restore the wrong colour.
    Step(Key::E);
    Frames(2);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(player->color, TouchColor::blue);
    EXPECT_EQ(Colours(), beforeLeaving);
    // Leaving and coming back fires again, without a sound for the same colour.
    Walk({Key::D, Key::A});
    EXPECT_EQ(Colours(), (std::vector{TouchColor::purple, TouchColor::blue, TouchColor::blue}));
    EXPECT_EQ(audio.Count("colorChange"), 1);
}

TEST_P(BoardTest, DropOfTheTokensColourOnlyRecordsIt) {
    Begin({"SU.", "###"});
    Step(Key::D);
    EXPECT_EQ(player->color, TouchColor::purple);
    EXPECT_EQ(audio.Count("colorChange"), 0);
    // The visit is recorded although the colour stays the same, because undo takes one entry off
    // per visit. Without it, the undo below would remove the spawn's own entry.
    EXPECT_EQ(Colours(), (std::vector{TouchColor::purple, TouchColor::purple}));
    Step(Key::E);
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(player->color, TouchColor::purple);
    EXPECT_EQ(Colours(), (std::vector{TouchColor::purple}));
}

TEST_P(BoardTest, UndoOffAGreenDropTurnsThePurpleTokenBack) {
    Begin({"SG.", "###"});
    Step(Key::D);
    ASSERT_EQ(player->color, TouchColor::green);
    Step(Key::E);
    // One more frame, so that a drop still reacting to the token after the undo would show up as a
    // wrong colour.
    Frames(1);
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(player->color, TouchColor::purple);
}

// ---- Push tiles ----------------------------------------------------------------------------------------

// One table for push chains: a row of launch-right tiles carries the token to the cell after the last one in
// one move, lighting one tile at a time (the one under the token or just behind it), every one of them once,
// with the picture only ever sliding forward, and one undo takes the whole ride back.
struct PushChainCase {
    const char* name;
    std::vector<std::string> board;
    int y, startX, firstTile, lastTile, endX;
};

const PushChainCase PushChainCases[] = {
    {"a chain of three at the edge of the board", {"S>>>..", "######"}, 1, 0, 1, 3, 4},
    {"a chain of three between walls", {"########", "#S>>>..#", "########"}, 1, 1, 2, 4, 5},
};

class PushChainTable : public RowTable<PushChainCase> {};

void PrintTo(const PushChainCase& c, std::ostream* out) { *out << c.name; }

TEST_P(PushChainTable, CarriesTheTokenInOneMoveAndUndoTakesItAllBack) {
    const PushChainCase& c = Case();
    Begin(c.board);
    std::set<int> seenLit;
    float lastPicture = player->GetTransform().LocalPosition.x;
    Step(Key::D);
    for (int frame = 0; frame < 120; ++frame) {
        harness->Frame();
        int litCount = 0;
        for (int x = c.firstTile; x <= c.lastTile; ++x)
            if (Shown(ObjectAt(x, c.y)) == "launchRightLit") {
                ++litCount;
                seenLit.insert(x);
                EXPECT_TRUE(x == player->x || x == player->x - 1) << "tile " << x << " lit, token at " << player->x;
            }
        EXPECT_LE(litCount, 1) << "frame " << frame;
        const float picture = player->GetTransform().LocalPosition.x;
        // The picture slides forward; only the overshoot of a slide (0.08 of a cell) snaps back.
        EXPECT_GE(picture, lastPicture - 0.081f * LevelData::Instance().TileScale());
        lastPicture = picture;
    }
    EXPECT_EQ(player->x, c.endX);
    std::set<int> tiles;
    for (int x = c.firstTile; x <= c.lastTile; ++x) tiles.insert(x);
    EXPECT_EQ(seenLit, tiles) << "each tile lit while the token was on it";
    for (int x = c.firstTile; x <= c.lastTile; ++x)
        EXPECT_EQ(Shown(ObjectAt(x, c.y)), "launchUpLit") << "dark picture of the template once the token has left";
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 1) << "one move, three pushes";
    EXPECT_EQ(audio.Count("pushTile"), c.lastTile - c.firstTile + 1);
    Step(Key::E);
    Frames(2);
    EXPECT_EQ(player->x, c.startX);
    EXPECT_EQ(LevelData::Instance().PlayerMoves, 0);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, PushChainTable, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(PushChainCases)),
                         RowTableName());

TEST_P(BoardTest, NoMoveIsTakenWhileStandingOnAPushTile) {
    Begin({"S>...", "#####"});
    // Set by hand to look at the state after one frame: x is already the push tile's cell, and the
    // slide to the next cell follows.
    engine::Input::SetKey(Key::D, true);
    harness->Frame();
    EXPECT_EQ(player->x, 1);
    engine::Input::SetKey(Key::D, false);
    engine::Input::SetKey(Key::A, true);  // pressed while sliding: ignored until the slide ends
    harness->Frames(30);
    EXPECT_EQ(player->x, 2);
    engine::Input::SetKey(Key::A, false);
}

// ---- Single touch tiles --------------------------------------------------------------------------------

TEST_P(BoardTest, TileLightsInTheTokensColourOnceAndCountsWhenRight) {
    // The goal at x 3, y 0 lies off the token's path. It is there so that completing the two touch
    // tiles does not end the level.
    Begin({"SuB.b",
           "...*."});
    EXPECT_EQ(Shown(ObjectAt(1, 1)), "touchPurpleUnlit");
    EXPECT_EQ(player->touchCounterText->Value, "0/2");
    Step(Key::D);
    EXPECT_EQ(Shown(ObjectAt(1, 1)), "touchPurple");
    EXPECT_TRUE(At<TouchTile>(1, 1)->Lit);
    EXPECT_EQ(player->touchCounterText->Value, "1/2");
    // The counter is white while tiles are missing and takes the highlight colour checked further
    // down at 2/2.
    EXPECT_EQ(player->touchCounterText->Color, glm::vec4(1.f));
    EXPECT_EQ(audio.Count("touchTile"), 1);
    // Blue now: back over the lit purple tile is refused by the colour rule; the blue tile lights.
    Walk({Key::D, Key::D, Key::D});
    EXPECT_EQ(player->x, 4);
    EXPECT_EQ(Shown(ObjectAt(4, 1)), "touchBlue");
    EXPECT_EQ(player->touchCounterText->Value, "2/2");
    EXPECT_EQ(player->touchCounterText->Color, glm::vec4(0.f, 0.6901961f, 1.f, 1.f));
    EXPECT_EQ(audio.Count("touchPuzzleComplete"), 1);  // the level has a goal: no panel
    EXPECT_FALSE(handler->Completed);
}

TEST_P(BoardTest, UncolouredTileShowsNothingAndAlwaysCounts) {
    Begin({"So.*", "####"});
    EXPECT_EQ(Shown(ObjectAt(1, 1)), "<none>");
    // Counted as correct before the token has touched it, and the visit does not give it a
    // picture.
    EXPECT_EQ(player->touchCounterText->Value, "1/1");
    Step(Key::D);
    EXPECT_EQ(Shown(ObjectAt(1, 1)), "<none>");
}

TEST_P(BoardTest, EmptyTouchPuzzleShowsZeroOfZeroHighlighted) {
    // With no touch tiles the count equals the total from the start, so the label takes the same
    // highlight as a solved puzzle.
    Begin({"S.*", "###"});
    EXPECT_EQ(player->touchCounterText->Value, "0/0");
    EXPECT_EQ(player->touchCounterText->Color, glm::vec4(0.f, 0.6901961f, 1.f, 1.f));
}

TEST_P(BoardTest, LastTileOfALevelWithoutGoalEndsIt) {
    Begin({"S.u", "###"});
    // A value that no default would give, so the time handed to the panel can be recognised. The
    // two moves must leave it unchanged.
    LevelData::Instance().Timer = 4.25f;
    Walk({Key::D, Key::D});
    // Without a goal tile, lighting the last touch tile is what completes the level; the token and
    // the board are then switched off.
    EXPECT_TRUE(handler->Completed);
    EXPECT_EQ(handler->turnsTaken, 2);
    EXPECT_FLOAT_EQ(handler->timeTaken, 4.25f);
    EXPECT_EQ(handler->levelName, "Introduction");
    EXPECT_EQ(handler->pack, LevelPack::Easy);
    EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(board->ActiveSelf());
    EXPECT_EQ(audio.Count("levelComplete"), 1);
}

TEST_P(BoardTest, SolvedPuzzleOpensTheDoorAndUndoShutsIt) {
    // One touch tile at x 1, the touch door at x 2 and the goal at x 4. Because there is a goal,
    // solving the puzzle opens the door and does not end the level.
    Begin({"SuT.*", "#####"});
    Step(Key::D);
    EXPECT_TRUE(LevelData::Instance().TouchPuzzleComplete);
    // The door changes both its cell on the board and its object, and the undo must restore the
    // two together. A restored object over an ordinary cell would look shut but let the token
    // through.
    EXPECT_EQ(Cell(2, 1), int(TileID::normal));
    EXPECT_FALSE(ObjectAt(2, 1)->ActiveSelf());
    EXPECT_EQ(audio.Count("levelComplete"), 0);
    Step(Key::E);
    EXPECT_EQ(Cell(2, 1), int(TileID::touchDoor));
    EXPECT_TRUE(ObjectAt(2, 1)->ActiveSelf());
    EXPECT_EQ(Shown(ObjectAt(1, 1)), "touchPurpleUnlit");
    EXPECT_FALSE(LevelData::Instance().TouchPuzzleComplete);
    // Through the door this time, to the goal: one sound, one panel, the token hidden.
    Walk({Key::D, Key::D, Key::D, Key::D});
    EXPECT_EQ(player->x, 4);
    Frames(5);
    EXPECT_TRUE(handler->Completed);
    // Four, not five: the move that was undone is no longer counted.
    EXPECT_EQ(handler->turnsTaken, 4);
    EXPECT_EQ(audio.Count("levelComplete"), 1);
    EXPECT_FALSE(player->GetGameObject()->ActiveSelf());
}

TEST_P(BoardTest, EditorKeepsTheTouchDoorShutAndSendsTheTokenHomeFromTheGoal) {
    // Set before the board is built, so its objects run in editor mode from their first frame.
    LevelManager::Instance().editorMode = true;
    Begin({".SuT.",
           "*...."});
    Step(Key::D);
    EXPECT_TRUE(LevelData::Instance().TouchPuzzleComplete);
    // The puzzle counts as solved and its sound plays, yet the door's cell keeps its kind.
    EXPECT_EQ(Cell(3, 1), int(TileID::touchDoor));
    EXPECT_EQ(audio.Count("touchPuzzleComplete"), 1);
    // Down from x 2, y 1 and then left twice to the goal at x 0, y 0. One frame later the token is
    // back at its start, x 1, y 1, and the level is not completed.
    Walk({Key::S, Key::A, Key::A});
    Frames(1);
    EXPECT_EQ(player->x, 1);
    EXPECT_EQ(player->y, 1);
    EXPECT_FALSE(handler->Completed);
}

// ---- Double touch tiles --------------------------------------------------------------------------------

// A blue-green double at (2,1) between two drops: the first drop's colour lights its half, the second
// drop's the other half, which solves the puzzle; the undo of the second visit gives back that half only.
struct DoubleInTurnCase {
    const char* name;
    std::vector<std::string> board;
    const char* firstHalf;  // the picture with the first half lit, which the undo brings back
    TouchColor second;      // the colour of the second drop, the token's after the undo
    bool leftFirst;
};

const DoubleInTurnCase DoubleInTurnCases[] = {
    {"blue then green", {"*...", "SBaG", "####"}, "touchDoubleBlueGreenLeft", TouchColor::green, true},
    {"green then blue", {"*...", "SGaB", "####"}, "touchDoubleBlueGreenRight", TouchColor::blue, false},
};

class DoubleInTurnTable : public RowTable<DoubleInTurnCase> {};

void PrintTo(const DoubleInTurnCase& c, std::ostream* out) { *out << c.name; }

TEST_P(DoubleInTurnTable, LightsTheHalvesInTurnAndUndoTakesOneBack) {
    const DoubleInTurnCase& c = Case();
    Begin(c.board);
    auto* tile = ObjectAt(2, 1);
    EXPECT_EQ(Shown(tile), "touchDoubleBlueGreenUnlit");
    Walk({Key::D, Key::D});
    EXPECT_EQ(Shown(tile), c.firstHalf);
    EXPECT_EQ(At<TouchTileDouble>(2, 1)->TouchLit, TouchLit::half);
    Walk({Key::D, Key::A});
    EXPECT_EQ(Shown(tile), "touchDoubleBlueGreen");
    EXPECT_TRUE(At<TouchTileDouble>(2, 1)->CheckCorrect());
    EXPECT_EQ(audio.Count("touchPuzzleComplete"), 1);
    Step(Key::E);
    EXPECT_EQ(player->x, 3);
    EXPECT_EQ(player->color, c.second);
    EXPECT_EQ(Shown(tile), c.firstHalf);
    EXPECT_EQ(At<TouchTileDouble>(2, 1)->LeftLit, c.leftFirst);
    EXPECT_EQ(At<TouchTileDouble>(2, 1)->RightLit, !c.leftFirst);
    EXPECT_FALSE(LevelData::Instance().TouchPuzzleComplete);
}

INSTANTIATE_TEST_SUITE_P(UpdateOrder, DoubleInTurnTable,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(DoubleInTurnCases)), RowTableName());

TEST_P(BoardTest, OneColourDoubleNeedsTwoVisits) {
    Begin({"*...",
           "SW..",
           "####"});
    auto* tile = ObjectAt(1, 1);
    // Both halves are purple here, so they fill from the left in order of visits: the first visit
    // leaves the tile half lit and incorrect.
    Step(Key::D);
    EXPECT_EQ(Shown(tile), "touchDoublePurpleLeft");
    EXPECT_FALSE(At<TouchTileDouble>(1, 1)->CheckCorrect());
    // Stepping off and on again is the second visit; the undo afterwards removes that one alone.
    Walk({Key::D, Key::A});
    EXPECT_EQ(Shown(tile), "touchDoublePurple");
    Step(Key::E);
    EXPECT_EQ(Shown(tile), "touchDoublePurpleLeft");
}

TEST_P(BoardTest, DoubleOfAnotherColourStaysDarkAndSilent) {
    // The token is blue after the drop at x 1, and the double at x 2 takes pink and green.
    Begin({"*...",
           "SBf.",
           "####"});
    Step(Key::D);
    Frames(2);
    EXPECT_EQ(player->x, 1);
    // The tile is not offered as a move, so the token cannot reach it by walking.
    EXPECT_EQ(std::count(player->options.begin(), player->options.end(), Direction::right), 0);
    // Called directly, because the move rule already keeps a blue token off. The tile itself must
    // refuse the colour too, without lighting or making a sound.
    At<TouchTileDouble>(2, 1)->ChangeColor(TouchColor::blue);
    EXPECT_EQ(Shown(ObjectAt(2, 1)), "touchDoublePinkGreenUnlit");
    EXPECT_EQ(audio.Count("touchTile"), 0);
}

}  // namespace
}  // namespace quorvel::test
