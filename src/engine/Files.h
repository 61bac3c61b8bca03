// Writing a file the player names (an export, a screenshot) without ever harming what is already there.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::engine {

// Writes the bytes to a new temporary file of a random name made exclusively in the target's folder,
// syncs it and renames it over the target, so a crash or a full disk never leaves half a file and a
// planted file or link at a guessable name is never written through. A target that exists and is not a
// regular file (a link, a FIFO, a device, a folder) is refused. False with the reason in *error.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace quorvel::engine
