// The weekly feed document: its records, the strict reader, the compact writer and the pacing bounds.
// Standard library and JSON only, so the level tools write feeds with the same code the game reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// One weekly level: its file key, shown name and download address.
struct WeeklyLevelMetadata {
    std::string filename;
    std::string levelname;
    std::string link;
    bool operator==(const WeeklyLevelMetadata&) const = default;
};

// The feed: advert pacing and the weekly levels in pack order.
struct WeeklyMetaMaster {
    float timeBetweenAds = 0;  // minutes, stored as "AdInterval"
    std::int32_t adCoinReward = 0;  // coins, stored as "CoinReward"
    std::vector<WeeklyLevelMetadata> data;
    bool operator==(const WeeklyMetaMaster&) const = default;
};

// Pacing values outside these are refused: an advert interval of at most a week, a reward of 0 to 100.
constexpr float kMaxAdIntervalMinutes = 7.f * 24.f * 60.f;
constexpr std::int32_t kMaxAdCoinReward = 100;
bool AdIntervalAccepted(float minutes);
bool AdCoinRewardAccepted(std::int32_t coins);

// Reads a feed document: a JSON object with a number "timeBetweenAds", a 32-bit integer "adCoinReward" and
// an array "data" of objects with the strings "filename", "levelname" and "link". Unknown keys are ignored.
// Anything missing or of another type refuses the whole document (nullopt, with one sentence in why).
// Entry file names are not judged here: the reader refuses unusable ones one by one.
std::optional<WeeklyMetaMaster> ParseWeeklyFeed(std::string_view text, std::string* why);

// One compact JSON object, members in the order timeBetweenAds, adCoinReward, data; entries as
// filename, levelname, link.
std::string WriteWeeklyFeed(const WeeklyMetaMaster& feed);

}  // namespace quorvel
