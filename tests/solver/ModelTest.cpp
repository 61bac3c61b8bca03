// Move-by-move checks of the search model against the game's arrival rules, through replays.
#include <gtest/gtest.h>

#include "LevelPicture.h"
#include "solver/Solver.h"

namespace quorvel {
namespace {

using solver::Board;
using solver::Model;
using solver::Replay;
using testing::LevelFromPicture;
using testing::Link;

Board Compile(const std::vector<std::string>& rows, const std::vector<Link>& links = {}) {
    std::string error;
    auto board = solver::CompileBoard(LevelFromPicture(rows, links), &error);
    EXPECT_TRUE(board) << error;
    return board ? *board : Board{};
}

struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Link> links;
    const char* moves;
    bool completed;
    int failedAt;  // -1 when every move is taken
    int x, y;      // where the token ends (ignored when failed or completed)
    TouchColor color;
    int keys;
};

TEST(ArrivalRules, PushTeleportDropKeyAndTouch) {
    const Case cases[] = {
        {"one push carries the token one cell", {"######", "#S>.*#", "######"}, {}, "R", false, -1, 3, 1, TouchColor::purple, 0},
        {"a chain carries it to the first plain cell", {"#######", "#S>>>.#", "#*#####"}, {}, "R", false, -1, 5, 1, TouchColor::purple, 0},
        {"a push onto a key takes it", {"######", "#S>k*#", "######"}, {}, "R", false, -1, 3, 1, TouchColor::purple, 1},
        {"a push onto a drop recolours", {"######", "#S>B*#", "######"}, {}, "R", false, -1, 3, 1, TouchColor::blue, 0},
        {"a push onto a teleporter teleports", {"#######", "#S>0.1#", "#*#####"}, {{3, 1, 5, 1}}, "R", false, -1, 5, 1, TouchColor::purple, 0},
        {"a push onto the only touch tile completes", {"#####", "#S>u#", "#####"}, {}, "R", true, -1, 0, 0, TouchColor::purple, 0},
        {"a chain ending on a tile of another colour is refused", {"#####", "#S>p#", "#*###"}, {}, "R", false, 0, 0, 0, TouchColor::purple, 0},
        {"a chain back onto the token's own plain cell is refused", {"#####", "#.S<#", "#*###"}, {}, "R", false, 0, 0, 0, TouchColor::purple, 0},
        // On a teleporter the same chain is allowed and the teleporter fires when the token lands back.
        {"a chain back onto a teleporter sends it on", {"#######", "#S0.1<#", "#*#####"}, {{2, 1, 4, 1}}, "RR", false, -1, 2, 1, TouchColor::purple, 0},
        {"a drop recolours on arrival", {"#####", "#SG*#", "#####"}, {}, "R", false, -1, 2, 1, TouchColor::green, 0},
        {"the target teleporter does not send the token back", {"#########", "#S.0#1.*#", "#########"}, {{5, 1, 3, 1}}, "RR", false, -1, 5, 1, TouchColor::purple, 0},
        {"the return link works once the token has stepped off", {"#########", "#S.0#1.*#", "#########"}, {{5, 1, 3, 1}}, "RRRL", false, -1, 3, 1, TouchColor::purple, 0},
        {"a goal ends the level", {"####", "#S*#", "####"}, {}, "RL", true, -1, 0, 0, TouchColor::purple, 0},
        {"walls and the board's edge refuse", {"###", "#S#", "#*#"}, {}, "U", false, 0, 0, 0, TouchColor::purple, 0},
        {"an unknown move letter is refused", {"####", "#S*#", "####"}, {}, "x", false, 0, 0, 0, TouchColor::purple, 0},
    };
    for (const Case& c : cases) {
        const Board board = Compile(c.rows, c.links);
        const solver::ReplayResult r = Replay(board, c.moves);
        EXPECT_EQ(r.completed, c.completed) << c.what << ": " << r.message;
        EXPECT_EQ(r.failedAt, c.failedAt) << c.what << ": " << r.message;
        if (c.completed || c.failedAt >= 0) continue;
        const Model model(board);
        EXPECT_EQ(model.Cell(r.final), board.Index(c.x, c.y)) << c.what;
        EXPECT_EQ(model.Color(r.final), c.color) << c.what;
        EXPECT_EQ(model.HeldKeys(r.final), c.keys) << c.what;
    }
}

TEST(KeyDoors, OpenBesideTheTokenWithAKeyLowestCellFirst) {
    const int keyDoor = static_cast<int>(TileID::keyDoor), normal = static_cast<int>(TileID::normal);
    {  // one key, two doors beside the key: only the lower cell opens
        const Board board = Compile({"#.S.*", "#DkD#", "#####"});
        const auto r = Replay(board, "D");
        const Model m(board);
        EXPECT_EQ(m.Kind(r.final, board.Index(1, 1)), normal);
        EXPECT_EQ(m.Kind(r.final, board.Index(3, 1)), keyDoor);
        EXPECT_EQ(m.HeldKeys(r.final), 0);
        EXPECT_EQ(m.Kind(r.final, board.Index(2, 1)), normal);  // the key is gone from its cell
    }
    {  // two keys: both doors open at once
        const Board board = Compile({"#####", "#DkD#", "#.k.#", "#.S*#"});
        const auto r = Replay(board, "UU");
        const Model m(board);
        EXPECT_EQ(m.Kind(r.final, board.Index(1, 2)), normal);
        EXPECT_EQ(m.Kind(r.final, board.Index(3, 2)), normal);
        EXPECT_EQ(m.HeldKeys(r.final), 0);
    }
    {  // a door beside a push tile opens while the token rests on it during the slide
        const Board board = Compile({"###D*#", "#Sk>.#", "######"});
        const auto r = Replay(board, "RR");
        const Model m(board);
        EXPECT_EQ(m.Kind(r.final, board.Index(3, 2)), normal);
        EXPECT_EQ(m.Cell(r.final), board.Index(4, 1));
        EXPECT_TRUE(Replay(board, "RRU").completed);
    }
    {  // a diagonal door stays shut, and a door never opens without a key
        const Board board = Compile({"#D.*", "#.k#", "#S##"});
        const auto r = Replay(board, "U");
        EXPECT_EQ(Model(board).Kind(r.final, board.Index(1, 2)), keyDoor);
    }
    {  // a teleporter sends the token on before a key door beside it counts it there
        const Board board = Compile({"###D##*", "#Sk0#1.", "#######"}, {{3, 1, 5, 1}});
        const auto sent = Replay(board, "RR");
        const Model m(board);
        EXPECT_EQ(sent.failedAt, -1) << sent.message;
        EXPECT_EQ(m.Cell(sent.final), board.Index(5, 1));
        EXPECT_EQ(m.HeldKeys(sent.final), 1);
        EXPECT_EQ(m.Kind(sent.final, board.Index(3, 2)), keyDoor);
        // sent back by the return link, the token rests beside the door and spends the key
        const auto back = Replay(board, "RRRL");
        EXPECT_EQ(m.Cell(back.final), board.Index(3, 1));
        EXPECT_EQ(m.Kind(back.final, board.Index(3, 2)), normal);
        EXPECT_EQ(m.HeldKeys(back.final), 0);
    }
}

// A link whose end holds no teleporter: the game sends the token there when a move could enter the cell,
// and the cell then reacts as to any arrival; into a wall, a shut door or a refusing colour it stays.
TEST(ArrivalRules, LinkToACellWithoutATeleporter) {
    struct LinkCase {
        const char* what;
        std::vector<std::string> rows;
        const char* moves;
        bool completed;
        int x, y;
        TouchColor color;
        int keys;
    };
    const LinkCase cases[] = {
        {"onto floor", {"######", "#S0#.#", "######"}, "R", false, 4, 1, TouchColor::purple, 0},
        {"onto the goal completes", {"######", "#S0#*#", "######"}, "R", true, 0, 0, TouchColor::purple, 0},
        {"onto a key takes it", {"######", "#S0#k#", "######"}, "R", false, 4, 1, TouchColor::purple, 1},
        {"onto a drop recolours", {"######", "#S0#G#", "######"}, "R", false, 4, 1, TouchColor::green, 0},
        {"onto a push tile slides on", {"#######", "#S0#>.#", "#######"}, "R", false, 5, 1, TouchColor::purple, 0},
        {"onto the only touch tile completes", {"######", "#S0#u#", "######"}, "R", true, 0, 0, TouchColor::purple, 0},
        {"into a wall stays", {"######", "#S0##.", "######"}, "R", false, 2, 1, TouchColor::purple, 0},
        {"into a shut door stays", {"######", "#S0#D.", "######"}, "R", false, 2, 1, TouchColor::purple, 0},
        {"onto a touch tile of another colour stays", {"######", "#S0#p#", "######"}, "R", false, 2, 1, TouchColor::purple, 0},
    };
    for (const LinkCase& c : cases) {
        std::string error;
        const auto board = solver::CompilePlayable(LevelFromPicture(c.rows, {{2, 1, 4, 1}}), &error);
        ASSERT_TRUE(board) << c.what << ": " << error;
        EXPECT_FALSE(solver::CompileBoard(LevelFromPicture(c.rows, {{2, 1, 4, 1}}), nullptr)) << c.what;
        const solver::ReplayResult r = Replay(*board, c.moves);
        EXPECT_EQ(r.completed, c.completed) << c.what << ": " << r.message;
        EXPECT_EQ(r.failedAt, -1) << c.what << ": " << r.message;
        if (c.completed) continue;
        const Model model(*board);
        EXPECT_EQ(model.Cell(r.final), board->Index(c.x, c.y)) << c.what;
        EXPECT_EQ(model.Color(r.final), c.color) << c.what;
        EXPECT_EQ(model.HeldKeys(r.final), c.keys) << c.what;
    }
    {  // a link off the board leaves the token on the teleporter
        Level level = LevelFromPicture({"######", "#S0#.#", "######"});
        level.teleporterConnections = std::vector<Vector2f>{{8.f, 700.f}};
        const auto board = solver::CompilePlayable(level, nullptr);
        ASSERT_TRUE(board);
        EXPECT_EQ(Model(*board).Cell(Replay(*board, "R").final), board->Index(2, 1));
    }
}

TEST(TouchTiles, ColourRuleLightingAndTheTouchDoor) {
    {  // a lit tile cannot be entered again
        const Board board = Compile({"######", "#Su.*#", "######"});
        EXPECT_EQ(Replay(board, "RRL").failedAt, 2);
    }
    {  // the last correct tile opens the touch door
        const Board board = Compile({"######", "#SuT*#", "######"});
        const auto r = Replay(board, "R");
        EXPECT_TRUE(Model(board).TouchDoorOpen(r.final));
        EXPECT_TRUE(Replay(board, "RRR").completed);
        EXPECT_EQ(Replay(board, "RRR").movesUsed, 3);
    }
    {  // the uncoloured touch tile counts as correct but opens the door only once visited
        const Board board = Compile({"######", "#SoT*#", "######"});
        EXPECT_FALSE(Model(board).TouchDoorOpen(Model(board).Start()));
        EXPECT_TRUE(Replay(board, "RRR").completed);
    }
    {  // a one-colour double needs two visits; one lit half is not enough
        const Board board = Compile({"#####", "#SW.#", "#####"});
        EXPECT_FALSE(Replay(board, "RR").completed);
        EXPECT_TRUE(Replay(board, "RRL").completed);
    }
    {  // blue-purple double: a purple visit lights the right half, a blue visit then completes it
        const Board board = Compile({"######", "#ScB.#", "######"});
        const auto half = Replay(board, "R");
        const Model m(board);
        EXPECT_FALSE(m.Lit(half.final, board.Index(2, 1), 0));
        EXPECT_TRUE(m.Lit(half.final, board.Index(2, 1), 1));
        EXPECT_TRUE(Replay(board, "RRL").completed);
    }
    {  // with its left half lit by blue, the same double refuses a second blue visit
        const Board board = Compile({"######", "#SBc.#", "######"});
        EXPECT_EQ(Replay(board, "RRRL").failedAt, 3);
    }
}

}  // namespace
}  // namespace quorvel
