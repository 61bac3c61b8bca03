// Build settings chosen at configure time (CMake cache variables); never log or show them.
#pragma once

namespace quorvel::platform::build {
const char* StorePassword();
const char* StoreSalt();
const char* WeeklyFeedUrl();
const char* WeeklyLevelUrl();
const char* AdsGameId();
// Coins one hint on the play screen costs.
int HintPrice();
}  // namespace quorvel::platform::build
