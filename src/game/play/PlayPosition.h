// The live board and token as the solver sees them: the level as it was loaded, and where play stands now.
#pragma once

#include <optional>
#include <string>

#include "solver/Position.h"

namespace quorvel {

struct PlaySnapshot {
    solver::Board board;
    solver::State state;
};

// The position core reads off the running board (LevelData::CurrentPosition) on the level as it was
// loaded, compiled for the solver. Nothing, with the reason, when there is no token on a board or the level
// cannot be searched.
std::optional<PlaySnapshot> SnapshotOfPlay(std::string* error = nullptr);

// The level as LevelData holds it, compiled for the solver (the editor's board).
std::optional<solver::Board> BoardOfLevel(std::string* error = nullptr);

}  // namespace quorvel
