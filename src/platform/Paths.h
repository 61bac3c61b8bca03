// Where the game keeps its files on this machine.
#pragma once

#include <string>

namespace quorvel::platform {

// The per-user data folder (SDL's preference path for "quorvel"/"quorvel"), ending without a separator.
// Falls back to "./quorvel-data" with a log line when the system offers none.
std::string DefaultDataDir();

}  // namespace quorvel::platform
