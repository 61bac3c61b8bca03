// The board-ready event: raised once per board scene by the loader, heard by the token and the tutorial.
#pragma once

#include "engine/Event.h"

namespace quorvel {

// Lives in core rather than beside the loader so that the token (below the board) can subscribe to it.
inline engine::Event<> LoadCompleteEvent;

}  // namespace quorvel
