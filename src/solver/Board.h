// A level compiled for the solver: static facts of every cell, checked for faults the game cannot survive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "leveldoc/Level.h"
#include "leveldoc/Tiles.h"

namespace quorvel::solver {

// Bit budget of one packed search state; levels beyond it are refused with a message.
inline constexpr int MaxStateWords = 16;

// What the search asks of a tile kind, copied once per board from the tile catalogue so the hot loop
// reads one small table instead of the catalogue's checked look-ups.
struct KindFacts {
    bool pathable = false;
    Direction push = Direction::none;
    TouchColor drop = TouchColor::off;
    int halves = 0;                  // touch tiles: 1 single, 2 double
    TouchColor want[2] = {TouchColor::off, TouchColor::off};  // the solution colour of each half
};

struct Board {
    std::array<KindFacts, TileCount> kinds;  // index = kind
    int width = 0;
    int height = 0;
    std::vector<int> cells;  // the stored kinds, before anything is taken or opened
    int spawn = 0;           // the last spawn cell, as the game picks it
    int goalIndex = 0;       // the last goal cell; 0 also when there is no goal
    bool hasGoal = false;
    int touchDoor = -1;      // the touch door the puzzle opens (the last one); -1 when none

    std::vector<int> destination;  // per cell: the teleport target after the return links, 0 = none
    std::vector<int> pushNext;     // per push cell: the next cell of the slide, -1 off the board
    std::vector<int> chainEnd;     // per push cell: where the slide chain stops; -1 when it loops or leaves
    int teleporterCount = 0;

    // Bit positions in the packed state, -1 where the cell has no such part.
    std::vector<int> keyBit, doorBit, singleBit, doubleBit;  // doubleBit is the left half; right = +1
    std::vector<std::vector<int>> adjacentDoors;              // per cell: key door cells around it, ascending
    int keyCount = 0, doorCount = 0, singleCount = 0, doubleCount = 0;
    int keyBase = 0, doorBase = 0, singleBase = 0, doubleBase = 0, stateBits = 0, stateWords = 1;
    std::vector<uint64_t> requiredTouch;  // the touch bits that must all be set for the puzzle to be solved
    bool hasTouchTiles = false;

    int Index(int x, int y) const { return x + y * width; }
    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Turns a parsed level into a Board for an author: refuses, naming the first, every fault that makes the
// level unplayable or that the game only survives (a link end off a teleporter, a teleporter on cell 0, a
// push chain that loops or leaves the board). The level tools and the editor's Verify use it.
std::optional<Board> CompileBoard(const Level& level, std::string* error);

// The same board for whatever the game will load and play, faults and all, modelled the way the game
// plays them (a link to a cell without a teleporter, a push chain that never lands): the hint and the
// checks that hold the model to the game use it. Refuses only what the search cannot represent (no
// spawn, a cell count that does not match, a cell that is no tile kind, too many parts).
std::optional<Board> CompilePlayable(const Level& level, std::string* error);

// Short names of the mechanics a level uses, in a fixed order ("key,door,push,...").
std::string Mechanics(const Level& level);

// The board as text in the tile catalogue's alphabet, top row first, followed by a legend of the kinds it
// uses and its links. Teleporters are numbered 0-9 top row first (when there are no more than ten), and
// the links are also given in that numbering as a map source's `links:` line.
std::string DrawBoard(const Level& level);

}  // namespace quorvel::solver
