// The whole reachable graph of a level and what a player meets along its shortest line: losing moves,
// losing moves the stuck notice never reports, forced steps and floor that no shortest line uses.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "solver/Solver.h"

namespace quorvel::solver {

struct GraphOptions {
    std::size_t stateCap = 6'000'000;  // reachable positions before the graph counts as too big
    const std::atomic<bool>* cancel = nullptr;
};

struct Measures {
    enum class Outcome {
        measured,
        tooBig,     // more reachable positions than the bound; nothing is guessed
        noWin,      // the start cannot be won
        badLine,    // the line given is no shortest solution of this graph
        cancelled,
    } outcome = Outcome::cancelled;
    std::size_t positions = 0;  // reachable positions (counted up to the bound when too big)
    std::size_t winnable = 0;   // of them, those from which the level can still be completed
    int par = 0;                // fewest moves from the start, from the backward pass
    int mistakes = 0;   // moves open along the line that lead to a position that cannot be won
    int silent = 0;     // of those, the ones after which the token can move for ever
    int stuckAfter = 0; // the most moves a non-silent mistake still allows before the token is stuck
    int forcedSteps = 0;    // steps of the line with exactly one open move
    int floorCells = 0;     // cells a token could stand on some day (doors included)
    int deadFloorCells = 0; // of them, cells that no shortest line crosses
    std::size_t bytes = 0;  // the most memory the graph held at once

    double Forced() const { return par > 0 ? double(forcedSteps) / par : 0.0; }
    double DeadFloor() const { return floorCells > 0 ? double(deadFloorCells) / floorCells : 0.0; }
};

// Builds the graph breadth first, marks what can still be won by a backward pass from the completing
// moves, then walks `line` (a shortest solution as U/R/D/L) through it. The memory is the positions
// (their packed words) plus four successor and about four predecessor indexes each.
Measures Measure(const Board& board, std::string_view line, const GraphOptions& options = {});

}  // namespace quorvel::solver
