// "quorvel weekly update|list": the weekly feed on the command line.
#pragma once

#include <string>
#include <vector>

namespace quorvel::app {

// args: the words after the program name, starting with "weekly" or directly with the sub-command.
// Returns the exit code: 0 done (also when the feed failed: the JSON line says so), 1 the data folder or
// its store cannot be opened, 2 wrong usage.
int RunWeeklyCommand(const std::vector<std::string>& args);

}  // namespace quorvel::app
