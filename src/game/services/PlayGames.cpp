// Game services over the client interface; results are never waited for and never change the game.
#include "game/services/PlayGames.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "game/save/Settings.h"

namespace quorvel {

using engine::Log;

namespace {
// Menu buttons and score reports are forwarded to the platform's game-services client, which each
// function looks up again through Client() and skips when there is none. Start sets the client up
// and authenticates with a callback that only logs the outcome; other requests that need a
// callback get Ignore. This flag is shared by all PlayGames objects, so a later Start skips the
// initialisation but still authenticates.
bool clientStarted = false;

engine::IGameServicesClient* Client() {
    auto* client = engine::Services::GameServices();
    if (!client) {
        // Lives for the whole process, so the warning appears once however many calls find no
        // client; ResetForTests does not clear it.
        static bool told = false;
        if (!told) Log::Warning("No game-services client on this platform; reports are dropped");
        told = true;
    }
    return client;
}

void Ignore(bool) {}
}  // namespace

void PlayGames::ForgetStart() { clientStarted = false; }
bool PlayGames::Started() { return clientStarted; }

void PlayGames::Start() {
    auto* client = Client();
    if (!client) return;
    if (!clientStarted) {
        client->Initialize();
        client->Activate();
        clientStarted = true;
    }
    client->EnableDebugLog(true);
    client->Authenticate([this](bool success) { ProcessAuthentication(success); });
}

void PlayGames::ProcessAuthentication(bool success) { Log::Info(success ? "Authenticated" : "Failed to authenticate"); }

void PlayGames::SignIn() {
    auto* client = Client();
    if (client && !client->IsAuthenticated()) client->Authenticate(Ignore);
}

void PlayGames::UnlockAchievement(const std::string& id) {
    // Tested before the client lookup, so a disabled setting also keeps the missing-client warning
    // quiet.
    if (Settings::PlayServicesDisabled()) return;
    if (auto* client = Client()) client->ReportProgress(id, 100.0, Ignore);
}

void PlayGames::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    if (auto* client = Client()) client->ReportScore(score, leaderboardId, Ignore);
}

void PlayGames::ShowAchievementsUI() {
    if (auto* client = Client()) client->ShowAchievementsUI();
}

void PlayGames::ShowLeaderboardsUI() {
    auto* client = Client();
    if (!client) return;
    if (client->IsAuthenticated())
        client->ShowLeaderboardsUI();
    else
        client->Authenticate(Ignore);
}

void SignIn::DoSignIn() {
    if (auto* client = Client()) client->Authenticate(Ignore);
}

void SignOut::SignOutButton() {
    if (auto* client = Client()) client->SignOut();
}

// Unlike PlayGames::ShowAchievementsUI, this asks for an authenticated session first. A missing
// client ends in the same log message as a signed-out one.
void UIShowAchievements::ShowAchievements() {
    auto* client = Client();
    if (client && client->IsAuthenticated())
        client->ShowAchievementsUI();
    else
        Log::Info("Cannot show Achievements, not logged in");
}

void UIShowLeaderboards::ShowLeaderboards() {
    auto* client = Client();
    if (client && client->IsAuthenticated())
        client->ShowLeaderboardsUI();
    else
        Log::Info("Cannot show leaderboard: not authenticated");
}

}  // namespace quorvel
