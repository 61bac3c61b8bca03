#include "app/WindowMemory.h"

#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "leveldoc/Level.h"

namespace quorvel::app {

std::optional<platform::WindowPlacement> LoadWindowPlacement(const std::string& dataDir) {
    const std::string path = (std::filesystem::path(dataDir) / kWindowFile).string();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::string why;
    const auto text = ReadRegularFile(path, 4096, &why);
    auto placement = text ? platform::ParsePlacement(*text, &why) : std::nullopt;
    if (!placement) engine::Log::Warning(path + " is not used (" + why + "); the window opens at its default size");
    return placement;
}

void SaveWindowPlacement(const std::string& dataDir, const platform::WindowPlacement& placement) {
    std::error_code ec;
    if (dataDir.empty() || !std::filesystem::is_directory(dataDir, ec)) return;
    std::string why;
    const std::string path = (std::filesystem::path(dataDir) / kWindowFile).string();
    if (!engine::WriteFileAtomically(path, platform::PlacementText(placement), &why))
        engine::Log::Warning("The window's size is not kept: " + why);
}

}  // namespace quorvel::app
