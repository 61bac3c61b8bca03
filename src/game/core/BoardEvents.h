// The board's events: the board is ready (raised once per board scene by the loader, heard by the token and
// the tutorial) and the level is solved (raised by the board objects, heard by flow).
#pragma once

#include "engine/Event.h"

namespace quorvel {

// Lives in core rather than beside the loader so that the token (below the board) can subscribe to it.
inline engine::Event<> LoadCompleteEvent;

// The token reached the goal, or lit the last touch tile of a level without one: the level's moves and
// seconds. Raised once per level (RuleHooks::ResultOnShow guards it); flow shows the result, so the board
// never names the completion.
inline engine::Event<int, float> LevelSolved;

}  // namespace quorvel
