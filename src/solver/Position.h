// A position of play in the game's own terms, turned into a search state, and the next move from it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "leveldoc/PlayPosition.h"
#include "solver/Solver.h"

namespace quorvel::solver {

// What a board shows mid-level: the game's own play position, searched as it is.
using Position = PlayPosition;

// The search state of a position, or nothing (with the reason) when the position does not fit the board:
// a cell off the board or on a wall, a key that is no key cell, more doors open than keys taken, ...
std::optional<State> StateOf(const Board& board, const Position& position, std::string* error = nullptr);

// The position a search state stands for (the inverse of StateOf).
Position PositionOf(const Board& board, const State& state);

struct Hint {
    enum class Kind { move, unsolvable, unknown } kind = Kind::unknown;
    Direction move = Direction::none;  // for move: the first step of the route
    std::string route;                 // the whole route from the position (shortest when optimal)
    bool optimal = false;
};

// The next move of a shortest solution from the state: unsolvable when the whole reachable space holds
// no completion, unknown when a bound stopped the search first.
Hint NextMove(const Board& board, const State& from, const SolveOptions& options = {});

}  // namespace quorvel::solver
