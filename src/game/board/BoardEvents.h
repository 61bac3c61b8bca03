// The board-ready event: raised once per board scene by the loader, heard by the token and the tutorial.
#pragma once

#include "engine/Event.h"

namespace quorvel {

// Lives here rather than in LoadScene.h so that the token can subscribe without depending on the loader.
inline engine::Event<> LoadCompleteEvent;

}  // namespace quorvel
