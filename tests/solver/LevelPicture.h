// Builds small test levels from text pictures drawn top row first, in the characters of `show`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "leveldoc/Level.h"
#include "solver/Board.h"
#include "support/BoardPicture.h"

namespace quorvel::testing {

struct Link {
    int fromX, fromY, toX, toY;
};

inline Level LevelFromPicture(const std::vector<std::string>& rows, const std::vector<Link>& links = {}) {
    Level level;
    level.levelHeight = static_cast<int>(rows.size());
    level.levelWidth = static_cast<int>(rows.front().size());
    level.levelDataBuffer = test::CellsOfPicture(rows);
    std::vector<Vector2f> connections;
    for (const Link& l : links)
        connections.push_back({float(l.fromX + l.fromY * level.levelWidth), float(l.toX + l.toY * level.levelWidth)});
    level.teleporterConnections = connections;
    return level;
}

}  // namespace quorvel::testing
