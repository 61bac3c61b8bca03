// Identifiers of the game's achievements and leaderboards, passed to the game-services client as opaque text.
#pragma once

namespace quorvel {

// The services console issues the real values; these development values name themselves, which is what
// the local stand-in records.
struct GPGSIds {
    static constexpr const char* achievement_easy_pack_complete = "achievement_easy_pack_complete";
    static constexpr const char* achievement_medium_pack_complete = "achievement_medium_pack_complete";
    static constexpr const char* achievement_hard_pack_complete = "achievement_hard_pack_complete";
    static constexpr const char* achievement_bonus_pack_complete = "achievement_bonus_pack_complete";
    static constexpr const char* achievement_all_levels_complete = "achievement_all_levels_complete";
    static constexpr const char* leaderboard_easy_pack_total_time = "leaderboard_easy_pack_total_time";
    static constexpr const char* leaderboard_medium_pack_total_time = "leaderboard_medium_pack_total_time";
    static constexpr const char* leaderboard_hard_pack_total_time = "leaderboard_hard_pack_total_time";
    static constexpr const char* leaderboard_bonus_pack_total_time = "leaderboard_bonus_pack_total_time";
    static constexpr const char* leaderboard_easy_pack_total_moves = "leaderboard_easy_pack_total_moves";
    static constexpr const char* leaderboard_medium_pack_total_moves = "leaderboard_medium_pack_total_moves";
    static constexpr const char* leaderboard_hard_pack_total_moves = "leaderboard_hard_pack_total_moves";
    static constexpr const char* leaderboard_bonus_pack_total_moves = "leaderboard_bonus_pack_total_moves";
};

}  // namespace quorvel
