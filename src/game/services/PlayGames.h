// The game-services layer: start-up sign-in, and fire-and-forget achievement and score reports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace quorvel {

class PlayGames : public engine::Component {
public:
    // Initialises and activates the client once per run, then signs in interactively.
    void Start() override;
    void ProcessAuthentication(bool success);
    // Signs in unless already signed in.
    void SignIn();

    // Nothing while "PlayServicesDisabled" is set.
    static void UnlockAchievement(const std::string& id);
    // Sent whatever the settings say.
    static void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    static void ShowAchievementsUI();
    // Signs in instead when signed out (and shows nothing).
    static void ShowLeaderboardsUI();

    // The client was initialised by some PlayGames object in this run.
    static bool Started();
    // Forgets that the client was started: a new run starts it again (the run reset calls it).
    static void ForgetStart();
};

// Button handlers of the menus.
class SignIn : public engine::Component {
public:
    void DoSignIn();
};

class SignOut : public engine::Component {
public:
    void SignOutButton();
};

class UIShowAchievements : public engine::Component {
public:
    void ShowAchievements();
};

class UIShowLeaderboards : public engine::Component {
public:
    void ShowLeaderboards();
};

}  // namespace quorvel
