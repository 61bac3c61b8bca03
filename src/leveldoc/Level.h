// The level document: the record, its checked reader and its writer, and the shared float text form.
#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct Vector2f {
    float x = 0;
    float y = 0;
    bool operator==(const Vector2f&) const = default;
};

// One level file. Cells run row by row from the bottom row; a link is (from cell, to cell) as floats.
struct Level {
    std::vector<int> levelDataBuffer;
    std::optional<std::vector<Vector2f>> teleporterConnections;
    std::string name;
    int levelWidth = 0;
    int levelHeight = 0;

    Level() = default;
    Level(std::vector<int> levelDataBuffer_in, std::string name_in, int levelWidth_in, int levelHeight_in,
          std::vector<Vector2f> teleporterConnections_in);
    bool operator==(const Level&) const = default;
};

// Far beyond any real level, and small enough that a hostile document stays cheap to refuse.
constexpr std::size_t MaxLevelBytes = 1u << 20;
constexpr int MaxLevelSide = 64;

// Reads a level document. On any fault returns nullopt and, when error is given, sets it to one
// sentence naming the fault. Keys may come in any order; unknown keys are ignored; name and
// teleporterConnections may be missing. A document over MaxLevelBytes, a side over MaxLevelSide and a
// link end that is not a whole number from 0 below MaxLevelSide squared are faults too. (Ends off this
// board or on cells without a teleporter are the level checker's to refuse; play leaves the token put.)
std::optional<Level> ParseLevel(std::string_view text, std::string* error);

// The cell index a link end names, truncated as the game always has, or -1 for an end no int can hold
// (negative, huge or not a number): converting those would be undefined.
int LinkIndex(float end);

// Reads a whole file of at most maxBytes: regular files only (never waits on a FIFO or reads a device),
// refused when larger. Nullopt with one sentence naming the file and the fault in *error.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string* error);
// The same for a level document, with its limit.
std::optional<std::string> ReadLevelFile(const std::string& path, std::string* error);

// Compact JSON with the keys in the order levelDataBuffer, teleporterConnections, name, levelWidth,
// levelHeight; a missing link list is written as [].
std::string WriteLevel(const Level& level);

// Shortest text that reads back as the same float, with ".0" on whole numbers ("41.52", "3.0").
// Non-finite values have no JSON form and are written as "0.0".
std::string FormatFloat(float v);

}  // namespace quorvel
