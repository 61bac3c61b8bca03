// The five level packs; a level is addressed as (pack, zero-based position in the pack). The keys and
// display names of the built-in packs are written here, once, for the game, the solver and the level tools.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvel {

enum class LevelPack : std::int32_t { Easy = 0, Medium = 1, Hard = 2, Bonus = 3, Weekly = 4 };

inline constexpr LevelPack AllLevelPacks[] = {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus,
                                              LevelPack::Weekly};
// The packs shipped with the game; the Weekly pack comes from the feed.
inline constexpr LevelPack BuiltInPacks[] = {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus};

// The enumerator's name ("Easy" ... "Weekly"); the integer in decimal for any other value.
std::string LevelPackName(LevelPack pack);

// One level of a built-in pack: its file key (the level document and every stored entry of the level) and
// the name the player sees.
struct PackRow {
    const char* key;
    const char* name;
};

// A built-in pack's levels in order, which is also the unlocking order; empty for Weekly and any other value.
std::span<const PackRow> BuiltInPack(LevelPack pack);
// The built-in pack listing a file key, or nullopt.
std::optional<LevelPack> BuiltInPackOf(std::string_view key);

}  // namespace quorvel
