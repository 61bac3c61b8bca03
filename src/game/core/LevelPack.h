// The five level packs; a level is addressed as (pack, zero-based position in the pack).
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

enum class LevelPack : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Bonus = 3, Weekly = 4 };

inline constexpr LevelPack AllLevelPacks[] = {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus,
                                              LevelPack::Weekly};

// The enumerator's name ("Easy" ... "Weekly"); the integer in decimal for any other value.
std::string LevelPackName(LevelPack pack);

}  // namespace quorvel
