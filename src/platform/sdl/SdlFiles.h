// The shipped-file reader over SDL_RWops: APK assets on Android, plain files elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorvel::platform {

// Reads a whole shipped file, at most maxBytes; nullopt with the reason when missing, not a regular file or
// larger. A relative name on Android is looked up in the APK's assets.
std::optional<std::string> ReadShippedFile(const std::string& path, std::size_t maxBytes, std::string* error);

// The folder holding the program, ending in a separator; empty when the system does not say.
std::string ProgramFolder();

// Makes ReadShippedFile the engine's reader of shipped files.
void InstallShippedFileReader();

}  // namespace quorvel::platform
