// The window's size, place, maximised and full-screen state across runs: "window.json" in the data folder.
#pragma once

#include <optional>
#include <string>

#include "platform/sdl/WindowPlacement.h"

namespace quorvel::app {

inline constexpr const char* kWindowFile = "window.json";

// Nothing when the folder has none yet; a file that cannot be read or makes no sense is logged and ignored.
std::optional<platform::WindowPlacement> LoadWindowPlacement(const std::string& dataDir);
// Written whole (a half-written file never replaces the last one); a failure is logged, play is over anyway.
void SaveWindowPlacement(const std::string& dataDir, const platform::WindowPlacement& placement);

}  // namespace quorvel::app
