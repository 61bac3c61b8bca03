// The stored best result of one level, kept as JSON text under the level's key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leveldoc/LevelPack.h"

namespace quorvel {

struct LevelScoreData {
    int levelIndex = 0;
    int movesTaken = 0;
    float timeTaken = 0.f;
    LevelPack levelPack = LevelPack::Easy;

    LevelScoreData() = default;
    LevelScoreData(int levelIndex_in, int movesTaken_in, float timeTaken_in, LevelPack levelPack_in)
        : levelIndex(levelIndex_in), movesTaken(movesTaken_in), timeTaken(timeTaken_in), levelPack(levelPack_in) {}

    // {"levelIndex":3,"movesTaken":25,"timeTaken":41.52,"levelPack":1}: these members, this order, compact.
    std::string ToJson() const;
    // Members in any order, unknown ones ignored, absent ones 0. Nullopt (with *error set) when the text is
    // not an object or a member has the wrong type or range.
    static std::optional<LevelScoreData> FromJson(std::string_view text, std::string* error = nullptr);

    bool operator==(const LevelScoreData&) const = default;
};

}  // namespace quorvel
