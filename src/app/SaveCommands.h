// "quorvel save dump|export|import": the player's save data on the command line.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

// args: the words after the program name, starting with "save" or directly with the sub-command.
// Returns the process exit code: 0 done, 1 failed (with a message on stderr), 2 wrong usage.
int RunSaveCommand(const std::vector<std::string>& args);

}  // namespace quorvel
