// Interfaces of the advertising SDK and the game-services client, and the game's handles to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::engine {

// Interstitial adverts for the default placement.
class IAdvertService {
public:
    virtual ~IAdvertService() = default;
    virtual void Initialize(std::string_view gameId) = 0;
    virtual bool IsReady() = 0;
    // Shows the advert without waiting for it to end.
    virtual void Show() = 0;
};

// The game-services client (achievements, leaderboards, sign-in). Callbacks may run before the call returns.
class IGameServicesClient {
public:
    using ResultCallback = std::function<void(bool success)>;
    virtual ~IGameServicesClient() = default;

    virtual void Initialize() = 0;
    virtual void Activate() = 0;
    virtual void EnableDebugLog(bool enabled) = 0;
    // Not silent: the client may show its own sign-in screen.
    virtual void Authenticate(ResultCallback callback) = 0;
    virtual bool IsAuthenticated() = 0;
    virtual void SignOut() = 0;
    virtual void ReportProgress(std::string_view achievementId, double progress, ResultCallback callback) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardsUI() = 0;
};

// Where the game finds the two services. Null until the app sets them; the game layer checks.
class Services {
public:
    static void SetAdverts(IAdvertService* adverts) { AdvertSlot() = adverts; }
    static IAdvertService* Adverts() { return AdvertSlot(); }
    static void SetGameServices(IGameServicesClient* client) { GameServicesSlot() = client; }
    static IGameServicesClient* GameServices() { return GameServicesSlot(); }

private:
    static IAdvertService*& AdvertSlot() {
        static IAdvertService* slot = nullptr;
        return slot;
    }
    static IGameServicesClient*& GameServicesSlot() {
        static IGameServicesClient* slot = nullptr;
        return slot;
    }
};

}  // namespace quorvel::engine
