// Build settings chosen at configure time (CMake cache variables); never log or show them.
#pragma once

namespace quorvel::platform::build {
const char* StorePassword();
const char* StoreSalt();
const char* WeeklyFeedUrl();
const char* WeeklyLevelUrl();
const char* AdsGameId();
// The store page and community links (opened in the system browser).
const char* ApplicationId();
const char* PlayStoreLink();
const char* AmazonStoreLink();
const char* CommunityLink();
// Coins one hint on the play screen costs.
int HintPrice();
}  // namespace quorvel::platform::build
