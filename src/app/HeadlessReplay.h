// The headless replay: plays a level through the real play scene from a move string and prints the result.
#pragma once

#include <string>
#include <vector>

namespace quorvel::app {

// Arguments after the program name (they include --headless). Returns the process exit status.
int RunHeadlessReplay(const std::vector<std::string>& args);

}  // namespace quorvel::app
