// The board's mesh: inset floor squares for play, wall blocks for the editor, both built from the cells.
#pragma once

#include <memory>
#include <vector>

#include "engine/Render.h"

namespace quorvel {

// The cells the meshes are built from: row by row from the bottom row, width x height values.
struct BoardCells {
    const std::vector<int>& cells;
    int width = 0;
    int height = 0;

    // The cell value, or -1 outside the board (or outside a buffer shorter than width x height).
    int At(int x, int y) const;
};

// Play: one square 0.96 of a cell wide for every cell that is neither a wall nor doNotDraw, in index
// order, all facing +Z at depth -t - 0.001, centred on the origin.
std::shared_ptr<engine::Mesh> GetFlatMesh(const BoardCells& board);

// Editor: one block per wall cell, a cell deep: its top and the sides not hidden by a neighbouring wall
// (lower, right, upper, left), centred on the origin.
std::shared_ptr<engine::Mesh> GetMesh(const BoardCells& board);

}  // namespace quorvel
