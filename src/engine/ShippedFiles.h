// Files shipped with the game (level documents, pictures, fonts), all read through one door: plain files
// under the assets folders on a desktop, the APK's assets on a phone (the platform installs that reader).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::engine {

class ShippedFiles {
public:
    // Reads a whole file by its full name: nullopt, with the reason in *error, when it is missing, is not a
    // regular file or holds more than maxBytes.
    using Reader = std::function<std::optional<std::string>(const std::string& path, std::size_t maxBytes,
                                                            std::string* error)>;
    // The platform's reader (SDL's, which sees inside an APK); an empty one means plain files.
    static void SetReader(Reader reader);

    // The folders searched, in order: the assets folder (levels/) first, then the one the build wrote
    // (pictures/, fonts/). An empty name stands for the platform's own root (a phone's APK assets).
    static void SetRoots(std::vector<std::string> roots);
    static const std::vector<std::string>& Roots();
    // Replaces the first root only (the assets folder), keeping the rest.
    static void SetAssetsRoot(std::string root);

    // "levels/Introduction.txt" from the first root that has it. A name that is absolute or climbs with ".."
    // is refused. nullopt with the reason when no root has it as a regular file within maxBytes.
    static std::optional<std::string> Read(const std::string& relative, std::size_t maxBytes, std::string* error);

    // The reader used when the platform installs none: plain files, bounded, regular files only.
    static std::optional<std::string> ReadPlainFile(const std::string& path, std::size_t maxBytes, std::string* error);
};

}  // namespace quorvel::engine
