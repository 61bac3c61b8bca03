// The desktop stand-in for the game-services client: sign-in, achievements and best scores kept in the local store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/StoreCipher.h"

namespace quorvel::platform {

// Entries live beside the save data, enciphered like it when a cipher is given, under keys that start with
// "GameServices." (they cannot meet a level key or a fixed key).
class LocalGameServices final : public engine::IGameServicesClient {
public:
    static constexpr const char* SignedInKey = "GameServices.SignedIn";
    static constexpr const char* AchievementPrefix = "GameServices.Achievement.";
    static constexpr const char* LeaderboardPrefix = "GameServices.Leaderboard.";

    LocalGameServices(engine::IKeyValueStore& store, engine::IStoreCipher* cipher);

    void Initialize() override { initialized_ = true; }
    void Activate() override { active_ = true; }
    void EnableDebugLog(bool enabled) override { debugLog_ = enabled; }
    // There is no account on desktop: an interactive sign-in always succeeds.
    void Authenticate(ResultCallback callback) override;
    bool IsAuthenticated() override;
    void SignOut() override;
    // Like the real service, reports need a signed-in user; they fail (callback false) otherwise.
    void ReportProgress(std::string_view achievementId, double progress, ResultCallback callback) override;
    // Keeps the lowest score per board: every board of this game is a total of times or moves.
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) override;
    // The game's own screens: the lists are written to the log, and the screens open when the app gave them.
    void ShowAchievementsUI() override;
    void ShowLeaderboardsUI() override;
    std::function<void()> onShowAchievements, onShowLeaderboards;

    bool IsUnlocked(std::string_view achievementId);
    std::optional<std::int64_t> BestScore(std::string_view leaderboardId);
    std::vector<std::string> UnlockedAchievements();
    int AchievementScreensShown() const { return achievementScreens_; }
    int LeaderboardScreensShown() const { return leaderboardScreens_; }

private:
    std::optional<std::string> Read(const std::string& key);
    void Write(const std::string& key, const std::string& value);
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& prefix);

    engine::IKeyValueStore& store_;
    engine::IStoreCipher* cipher_;
    bool initialized_ = false;
    bool active_ = false;
    bool debugLog_ = false;
    int achievementScreens_ = 0;
    int leaderboardScreens_ = 0;
};

}  // namespace quorvel::platform
