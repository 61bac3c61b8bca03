// The game-services layer over the local stand-in, and the local adverts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/Settings.h"
#include "game/services/GPGSIds.h"
#include "game/services/PlayGames.h"
#include "platform/ads/LocalAdverts.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/gameservices/LocalGameServices.h"
#include "platform/store/SqliteStore.h"
#include "store/TempFolder.h"
#include "support/RunFixture.h"

namespace quorvel::test {
namespace {

using engine::Log;

class GameServices : public RunFixture {
protected:
    void SetUp() override {
        Reopen();
        BeginRun(*store, cipher);
    }
    void TearDown() override {
        engine::Services::SetGameServices(nullptr);
        RunFixture::TearDown();
    }
    // A new run: the same files, a new client.
    void Reopen() {
        engine::Services::SetGameServices(nullptr);
        client.reset();
        store = std::make_unique<platform::SqliteStore>(folder.Path());
        engine::Prefs::SetStore(store.get());
        client = std::make_unique<platform::LocalGameServices>(*store, &cipher);
        engine::Services::SetGameServices(client.get());
    }

    TempFolder folder;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::SqliteStore> store;
    std::unique_ptr<platform::LocalGameServices> client;
    PlayGames playGames;
};

TEST_F(GameServices, StartUpSignsInAndReportsAreKept) {
    playGames.Start();
    EXPECT_TRUE(Log::Contains("Authenticated"));
    EXPECT_TRUE(client->IsAuthenticated());
    PlayGames::UnlockAchievement(GPGSIds::achievement_easy_pack_complete);
    PlayGames::AddScoreToLeaderboard(GPGSIds::leaderboard_easy_pack_total_time, 90500);
    PlayGames::AddScoreToLeaderboard(GPGSIds::leaderboard_easy_pack_total_time, 120000);  // worse: not kept
    PlayGames::AddScoreToLeaderboard(GPGSIds::leaderboard_easy_pack_total_moves, 310);

    Reopen();
    // Start is not called again, so the new client took its sign-in state from the store.
    EXPECT_TRUE(client->IsAuthenticated());
    EXPECT_TRUE(client->IsUnlocked(GPGSIds::achievement_easy_pack_complete));
    // Lower is better on this board: 90500 outlasted both the later 120000 and the new run.
    EXPECT_EQ(client->BestScore(GPGSIds::leaderboard_easy_pack_total_time), 90500);
    EXPECT_EQ(client->BestScore(GPGSIds::leaderboard_easy_pack_total_moves), 310);
    EXPECT_FALSE(client->BestScore(GPGSIds::leaderboard_hard_pack_total_moves).has_value());
    // Kept enciphered like the rest of the save data.
    EXPECT_FALSE(store->Get(platform::LocalGameServices::SignedInKey).has_value());
}

TEST_F(GameServices, DisabledServicesStillPostScoresButNoAchievements) {
    playGames.Start();
    Settings::SetPlayServicesDisabled(true);
    PlayGames::UnlockAchievement(GPGSIds::achievement_medium_pack_complete);
    PlayGames::AddScoreToLeaderboard(GPGSIds::leaderboard_medium_pack_total_moves, 200);
    EXPECT_FALSE(client->IsUnlocked(GPGSIds::achievement_medium_pack_complete));
    EXPECT_EQ(client->BestScore(GPGSIds::leaderboard_medium_pack_total_moves), 200);
    Settings::SetPlayServicesDisabled(false);
    PlayGames::UnlockAchievement(GPGSIds::achievement_medium_pack_complete);
    EXPECT_EQ(client->UnlockedAchievements(), std::vector<std::string>{GPGSIds::achievement_medium_pack_complete});
}

TEST_F(GameServices, ButtonsWhileSignedOut) {
    playGames.Start();
    SignOut().SignOutButton();
    EXPECT_FALSE(client->IsAuthenticated());

    UIShowLeaderboards().ShowLeaderboards();
    EXPECT_TRUE(Log::Contains("Cannot show leaderboard: not authenticated"));
    UIShowAchievements().ShowAchievements();
    EXPECT_TRUE(Log::Contains("Cannot show Achievements, not logged in"));
    // The log lines alone would not prove the refusal; zero counts show that no screen opened.
    EXPECT_EQ(client->LeaderboardScreensShown(), 0);
    EXPECT_EQ(client->AchievementScreensShown(), 0);

    // Signed out, a report does not reach the boards.
    PlayGames::AddScoreToLeaderboard(GPGSIds::leaderboard_hard_pack_total_time, 5);
    EXPECT_FALSE(client->BestScore(GPGSIds::leaderboard_hard_pack_total_time).has_value());

    // The static leaderboards call signs in instead of showing.
    PlayGames::ShowLeaderboardsUI();
    EXPECT_TRUE(client->IsAuthenticated());
    // The first call is spent on signing in, so the count stays 0 and only the second call makes
    // it 1.
    EXPECT_EQ(client->LeaderboardScreensShown(), 0);
    PlayGames::ShowLeaderboardsUI();
    EXPECT_EQ(client->LeaderboardScreensShown(), 1);

    SignOut().SignOutButton();
    SignIn().DoSignIn();
    EXPECT_TRUE(client->IsAuthenticated());
    UIShowAchievements().ShowAchievements();
    EXPECT_EQ(client->AchievementScreensShown(), 1);
}

TEST_F(GameServices, NoClientMeansQuietDrops) {
    // The client object still exists, but the calls look for it in the Services slot, so emptying
    // the slot is enough to hide it.
    engine::Services::SetGameServices(nullptr);
    playGames.Start();
    PlayGames::UnlockAchievement(GPGSIds::achievement_all_levels_complete);
    PlayGames::ShowAchievementsUI();
    UIShowLeaderboards().ShowLeaderboards();
    EXPECT_TRUE(Log::Contains("No game-services client"));
}

TEST(LocalAdverts, NeverReadyUnlessTheTestAdvertIsOn) {
    platform::LocalAdverts none;
    none.Initialize("0000000");
    EXPECT_FALSE(none.IsReady());
    // Show on an advert that is not ready is not counted, so the count tells displays and not
    // requests.
    none.Show();
    EXPECT_EQ(none.ShownCount(), 0);

    platform::LocalAdverts test(true);
    test.Initialize("0000000");
    EXPECT_TRUE(test.IsReady());
    test.Show();
    EXPECT_EQ(test.ShownCount(), 1);
}

}  // namespace
}  // namespace quorvel::test
