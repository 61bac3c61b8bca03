// Tile catalogue, colours, directions and the small value types every part of the puzzle speaks.
#pragma once

#include <array>
#include <string>
#include <utility>

namespace quorvel {

// The numbers are the values stored in level files; never reorder.
enum class TileID : int {
    playerSpawn = 0,
    normal,
    wall,
    key,
    keyDoor,
    goal,
    teleporter,
    pushDown,
    pushLeft,
    pushRight,
    pushUp,
    touch,
    touchDoor,
    touchBlue,
    touchGreen,
    touchPink,
    touchPurple,
    dropBlue,
    dropGreen,
    dropPink,
    dropPurple,
    touchReturn,
    touchDouble,
    touchDoublePurple,
    touchDoublePink,
    touchDoubleGreen,
    touchDoubleBlue,
    touchDoubleBlueGreen,
    touchDoubleBluePurple,
    touchDoubleGreenPurple,
    touchDoublePinkGreen,
    touchDoublePinkBlue,
    touchDoublePurplePink,
    doNotDraw
};

inline constexpr int TileCount = 34;

// Note the order: pink is 2 and green is 3.
enum class TouchColor : int { off = 0, blue = 1, pink = 2, green = 3, purple = 4 };
const char* ColorName(TouchColor c);

enum class TouchLit : int { off = 0, half = 1, lit = 2 };

enum class Direction : int { none = -1, up = 0, right = 1, down = 2, left = 3 };
const char* DirectionName(Direction d);

// One row of the catalogue; set once when the table is built.
struct Tile {
    bool LocksMovement;  // the token takes no move input while on it (push tiles)
    bool Pathable;       // the token may enter it by a move
    int Id;              // equals the row's index
    std::string Name;    // enumerator name, also the object template name
    bool IsTrigger;      // carries a board object with behaviour
    // What the kind does, for the game, the solver and the level tools alike.
    Direction PushDirection = Direction::none;  // push tiles: where they send the token
    TouchColor DropColor = TouchColor::off;     // colour drops: the colour they give
    int TouchHalves = 0;                        // touch tiles: 1 single, 2 double (left, right)
    TouchColor SolutionColor0 = TouchColor::off;  // touch tiles: the colour each half asks for
    TouchColor SolutionColor1 = TouchColor::off;
    char Char = '?';  // the kind's character in a board drawn as text

    Tile(int id, std::string name, bool pathable, bool isTrigger, bool locksMovement);
};

class TileData {
public:
    // The whole catalogue, index = TileID value.
    static const std::array<Tile, TileCount>& Tiles();
    // Caller guarantees 0 <= index < TileCount (every caller tests for -1 first).
    const Tile& Item(int index) const;
    // The coloured single touch tiles and all double kinds (13..16, 22..32).
    static bool IsTouchTile(int id);
};

// Column look-ups by cell value; every value outside 0..33 (-1 off the board) answers as plain floor does.
const Tile* TileRow(int id);
Direction PushDirectionOf(int id);
bool IsPushTile(int id);
TouchColor DropColorOf(int id);
bool IsDropTile(int id);
int TouchHalvesOf(int id);  // 0 for every kind that is no touch tile
TouchColor SolutionColorOf(int id, int half);
// A touch tile that asks for a colour (13..16, 23..32): only these refuse a token of the wrong colour, and
// only these are taken back by an undo. The colourless ones (touch, touchDouble) take any token.
bool IsColouredTouch(int id);

// The text alphabet of boards, one character per kind: '?' outside 0..33; -1 for a character of no kind.
// Every digit reads as a teleporter (a picture may name links by them); TileChar gives '0' for it.
char TileChar(int id);
int TileOfChar(char c);

// Enumerator name of a tile kind; "" outside 0..33.
const std::string& TileName(int id);

// Grid offsets of each direction; y grows upward.
struct Dir {
    static int X(Direction d);
    static int Y(Direction d);
    static void Add(std::pair<int, int>& pos, Direction d);
    template <class V>
    static void Add(V& pos, Direction d) {
        pos.x += float(X(d));
        pos.y += float(Y(d));
    }
};

// A cell index with the object remembered for it.
template <class T>
struct IndexedObject {
    IndexedObject(int i, T obj) : index(i), object(std::move(obj)) {}
    int Index() const { return index; }
    const T& Object() const { return object; }

private:
    int index;
    T object;
};

}  // namespace quorvel
