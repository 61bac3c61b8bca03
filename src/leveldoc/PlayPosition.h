// Where play stands mid-level, in the level document's terms: the value the game reads off a running board
// and the solver searches from.
#pragma once

#include <vector>

#include "leveldoc/Tiles.h"

namespace quorvel {

// Where the token stands and in what colour, which keys are taken and which doors are open (cell indexes),
// which touch halves are lit, and whether the touch door is open.
struct PlayPosition {
    int cell = 0;
    TouchColor color = TouchColor::purple;
    std::vector<int> keysTaken;
    std::vector<int> doorsOpened;
    std::vector<int> litSingles;  // single touch tiles that are lit
    std::vector<int> litLeft;     // double touch tiles whose left half is lit
    std::vector<int> litRight;    // ... whose right half is lit
    bool touchDoorOpen = false;

    bool operator==(const PlayPosition&) const = default;
};

}  // namespace quorvel
