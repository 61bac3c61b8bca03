// Boards drawn as text in tests: rows top row first, one character of the tile catalogue's alphabet per
// cell (any digit is a teleporter; the links are given beside the picture).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leveldoc/Tiles.h"

namespace quorvel::test {

// The cells in the order a level document stores them: bottom row first, left to right.
inline std::vector<int> CellsOfPicture(const std::vector<std::string>& rows) {
    std::vector<int> cells;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (char c : *row) {
            const int kind = TileOfChar(c);
            if (kind < 0) ADD_FAILURE() << "no tile drawn as '" << c << "'";
            cells.push_back(kind < 0 ? static_cast<int>(TileID::normal) : kind);
        }
    return cells;
}

}  // namespace quorvel::test
