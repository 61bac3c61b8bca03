// The completion rules and what they store: score minima, coins, milestone reward, advert pacing, pack
// reports, the panel, and where "Continue" leads.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "completion/CompletionFixture.h"
#include "game/core/SceneNames.h"
#include "game/save/Settings.h"
#include "game/services/GPGSIds.h"

namespace quorvel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a callback when its object is shown: a look at the store at the moment the panel appears.
class OnShown : public engine::Component {
public:
    // Set after the component has been added to an object. OnEnable may run before that, so it
    // tests for an empty callback first.
    std::function<void()> callback;
    void OnEnable() override {
        if (callback) callback();
    }
};

// ---- Stored result and coins --------------------------------------------------------------------------

TEST_F(Completion, FirstCompletionStoresTheScoreAndPaysTheFirstRunGiftAndCompletionCoins) {
    LevelCompleteHandler& handler = Complete(LevelPack::Easy, 0, 11, 4.25f);

    EXPECT_TRUE(handler.FirstComplete);
    EXPECT_EQ(OnDisk("Introduction"), R"({"levelIndex":0,"movesTaken":11,"timeTaken":4.25,"levelPack":0})");
    EXPECT_EQ(OnDisk("FirstPlay"), "1");
    EXPECT_EQ(OnDisk("Coins"), "13") << "10 for the first run, 3 for a first Easy completion";
    EXPECT_EQ(OnDisk("LevelsSinceLastAd"), "1");
    EXPECT_EQ(OnDisk("GameTimeSinceLastAd"), "4.25");

    // A later run pays no second gift; a replay pays 1.
    engine::ResetRun();
    EXPECT_FALSE(Complete(LevelPack::Easy, 0, 11, 5.f).FirstComplete);
    EXPECT_EQ(Coins(), 14);
    EXPECT_EQ(OnDisk("GameTimeSinceLastAd"), "9.25") << "every completion adds its time";
}

// Moves and time are each kept at their lowest, so one record can combine two runs. A stored 20
// moves in 30 s followed by a run of 25 moves in 25 s leaves 20 moves and 25 s.
TEST_F(Completion, ReplayKeepsTheLowerMovesAndTheLowerTimeSeparately) {
    Stored(LevelPack::Medium, 2, 20, 30.f);
    EXPECT_FALSE(Complete(LevelPack::Medium, 2, 25, 25.f).FirstComplete);
    EXPECT_EQ(OnDisk("snake4CF"), R"({"levelIndex":2,"movesTaken":20,"timeTaken":25.0,"levelPack":1})");

    struct Case {
        int moves;
        float time;
        int storedMoves;
        float storedTime;
    };
    // In order: fewer moves but slower, worse on both, better on both, and exactly equal. The last
    // two numbers of each row are what must be on record afterwards.
    const Case cases[] = {{15, 40.f, 15, 30.f}, {25, 35.f, 20, 30.f}, {12, 10.5f, 12, 10.5f}, {20, 30.f, 20, 30.f}};
    for (const Case& c : cases) {
        // Writing the score directly replaces the record without taking the minimum, so each case
        // starts again from 20 moves and 30 s, whatever the case before it left.
        Stored(LevelPack::Medium, 2, 20, 30.f);
        Complete(LevelPack::Medium, 2, c.moves, c.time);
        const auto record = LevelScoreData::FromJson(OnDisk("snake4CF"));
        ASSERT_TRUE(record) << OnDisk("snake4CF");
        EXPECT_EQ(*record, LevelScoreData(2, c.storedMoves, c.storedTime, LevelPack::Medium))
            << c.moves << " moves, " << c.time << " s";
    }
}

// Two copies on one folder (the folder lock keeps a second one out; this is what the store does if one gets
// through): copy B stores 11 moves after copy A loaded its maps; A's later 21 moves neither replace them nor
// pay the first completion again.
TEST_F(Completion, AStaleCopyNeverReplacesABetterStoredResultNorPaysAFirstCompletionTwice) {
    SaveManager& save = SaveManager::Instance();
    save.LoadScoresIntoManager();
    const auto staleCompleted = save.Completed;
    const auto staleScores = save.Scores;
    {
        platform::SqliteStore other(folder.Path());
        engine::Prefs::SetStore(&other);
        save.Unload();
        EXPECT_TRUE(Complete(LevelPack::Easy, 0, 11, 4.f).FirstComplete);
        engine::Prefs::SetStore(store.get());
    }
    EXPECT_EQ(Coins(), 13);
    save.Completed = staleCompleted;
    save.Scores = staleScores;
    EXPECT_FALSE(Complete(LevelPack::Easy, 0, 21, 5.f).FirstComplete);
    EXPECT_EQ(OnDisk(Key(LevelPack::Easy, 0)), R"({"levelIndex":0,"movesTaken":11,"timeTaken":4.0,"levelPack":0})");
    EXPECT_EQ(Coins(), 14) << "a replay pays 1";
    EXPECT_EQ(save.Scores->at(Key(LevelPack::Easy, 0)).movesTaken, 11) << "the map follows the store";
}

TEST_F(Completion, ScoreIsOnDiskBeforeThePanelShows) {
    // Rig and ShowPanel are called apart here, because the callback has to be attached after the
    // scene is built and before the panel is shown.
    LevelCompleteHandler& handler = Rig(LevelPack::Easy, 1);
    std::string seen;
    // The panel starts out inactive, so OnEnable runs at the moment ShowPanel activates it.
    // Reading the store right then shows whether the score was written before the player could see
    // anything.
    handler.panel->AddComponent<OnShown>()->callback = [&] { seen = OnDisk("Turns"); };
    handler.ShowPanel(LevelPack::Easy, 1, "Turns", 9, 3.5f);
    EXPECT_EQ(seen, R"({"levelIndex":1,"movesTaken":9,"timeTaken":3.5,"levelPack":0})");
}

// A completion is stored whole or not at all: when its score row is refused, the coins and
// counters written just before it must be taken back too. The later completion of another level
// then has to work as if the failed one had not happened.
TEST_F(Completion, ACompletionThatCannotBeStoredKeepsWhatTheSaveHad) {
    // Loading first pays the gift for the first run, so 10 coins are already on disk and are what
    // the failed completion has to leave there.
    SaveManager::Instance().LoadScoresIntoManager();
    // The database refuses the score row, after the counters of the same completion were written.
    {
        // The trigger is made over a separate connection and stays in the database file after that
        // is closed. It matches the enciphered key, since that is what the key column holds, and
        // so refuses the row of this one level. RAISE(ABORT) undoes just the failing statement, so
        // the earlier counter writes would survive unless the whole completion is rolled back.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.File("store.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "CREATE TRIGGER full BEFORE INSERT ON prefs WHEN NEW.key = '" +
                                cipher.Encipher("Turns") + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    LevelCompleteHandler& handler = Complete(LevelPack::Easy, 1, 9, 3.5f);
    EXPECT_TRUE(handler.StoreFailed);
    EXPECT_FALSE(handler.FirstComplete) << "no present for a completion that was not kept";
    // Showing the reward normally adds to the streak. After a failed store it must add nothing,
    // which the absent LevelsSinceReward row confirms below.
    handler.RewardPlayerAds(1);
    EXPECT_EQ(OnDisk("Turns"), "<absent>");
    EXPECT_EQ(OnDisk("Coins"), "10");
    EXPECT_EQ(OnDisk("LevelsSinceLastAd"), "<absent>");
    EXPECT_EQ(OnDisk("GameTimeSinceLastAd"), "<absent>");
    EXPECT_EQ(OnDisk("LevelsSinceReward"), "<absent>");
    EXPECT_EQ(SaveManager::Instance().NLevelsCompleted(LevelPack::Easy), 0);
    EXPECT_TRUE(engine::Log::Contains("could not be stored"));
    // The next completion of another level is stored whole.
    EXPECT_FALSE(Complete(LevelPack::Easy, 2, 9, 3.5f).StoreFailed);
    // The 10 coins from the first run plus 3 for this first completion; the failed one has left
    // nothing behind in the sum.
    EXPECT_EQ(OnDisk("Coins"), "13");
    EXPECT_EQ(OnDisk("LevelsSinceLastAd"), "1");
}

// Each level is completed twice, giving the first and the replay amount in turn. Position 3 keeps
// clear of the milestone at position 4, and ten runs of 5 seconds stay far below the 12 minutes an
// advert needs, so no other reward gets into the differences.
TEST_F(Completion, CompletionCoinsFollowThePackAndFirstCompletion) {
    // The Weekly pack takes its levels from this feed, so without it there would be no Weekly
    // position 0 to complete.
    WriteFeed(R"({"timeBetweenAds":12.0,"adCoinReward":2,"data":[{"filename":"wk1","levelname":"Week One","link":"x"}]})");
    struct Case {
        LevelPack pack;
        int index;
        int first, replay;
    };
    const Case cases[] = {
        {LevelPack::Easy, 3, 3, 1},  {LevelPack::Medium, 3, 4, 2}, {LevelPack::Hard, 3, 5, 3},
        {LevelPack::Bonus, 3, 3, 3}, {LevelPack::Weekly, 0, 5, 3},
    };
    SaveManager::Instance().LoadScoresIntoManager();  // the first-run gift, out of the way
    for (const Case& c : cases) {
        int before = Coins();
        Complete(c.pack, c.index, 10, 5.f);
        EXPECT_EQ(Coins() - before, c.first) << LevelPackName(c.pack) << " first completion";
        before = Coins();
        Complete(c.pack, c.index, 10, 5.f);
        EXPECT_EQ(Coins() - before, c.replay) << LevelPackName(c.pack) << " replay";
    }
}

// The rewards follow the pack the completion was given, not where the level cursor happens to stand.
TEST_F(Completion, RewardsUseTheCompletedLevelsPack) {
    SaveManager::Instance().LoadScoresIntoManager();
    // The cursor is left on Easy position 4, which would pay 3 coins and a milestone of 10, while
    // ShowPanel is told of other levels. Medium position 3 must then pay 4, and Bonus position 4
    // its 3 coins and one step of the streak.
    LevelCompleteHandler& handler = Rig(LevelPack::Easy, 4);
    int before = Coins();
    handler.ShowPanel(LevelPack::Medium, 3, "", 10, 5.f);
    EXPECT_EQ(Coins() - before, 4) << "Medium's first completion, not Easy's 3";
    before = Coins();
    // Read after the Medium completion, so the difference at the end belongs to the Bonus one
    // alone.
    const int streak = SaveManager::Instance().LevelsSinceReward();
    handler.ShowPanel(LevelPack::Bonus, 4, "", 10, 5.f);
    handler.RewardPlayerAds(4);
    EXPECT_EQ(Coins() - before, 3) << "no milestone in the Bonus pack, though Easy position 4 would be one";
    EXPECT_EQ(SaveManager::Instance().LevelsSinceReward() - streak, 1);
}

// ---- The milestone reward -----------------------------------------------------------------------------

TEST_F(Completion, FirstCompletionOfHardPositionNinePaysTheMilestone) {
    // The first-run gift is paid here, so it does not count in the difference. What remains is 5
    // coins for a first Hard completion and 10 for the milestone, 15 together.
    SaveManager::Instance().LoadScoresIntoManager();
    const int before = Coins();
    LevelCompleteHandler& handler = Complete(LevelPack::Hard, 9, 30, 20.f);
    // Stored with the completion itself, before the panel shows it.
    EXPECT_EQ(Coins() - before, 15);
    EXPECT_EQ(OnDisk("Coins"), std::to_string(before + 15));
    EXPECT_TRUE(handler.adButton20->ActiveSelf());
    // The coins were paid by the completion, so this call just updates the panel: it hides the
    // larger advert button, keeps the smaller one and leaves the balance alone. Paying here as
    // well would give the reward twice.
    handler.RewardPlayerAds(9);
    EXPECT_EQ(Coins() - before, 15) << "showing the reward pays nothing more";
    EXPECT_FALSE(handler.adButton20->ActiveSelf());
    EXPECT_TRUE(handler.adButton10->ActiveSelf());
    EXPECT_EQ(SaveManager::Instance().LevelsSinceReward(), 0) << "a milestone does not count towards the next";
}

// A milestone needs both a first completion and the right position, and Bonus has none. The cases
// vary one of these at a time: a position beside a milestone, a pack without them, and a replay of
// a position that would pay on first completion.
TEST_F(Completion, OtherCompletionsCountTowardsTheRewardInstead) {
    struct Case {
        const char* name;
        LevelPack pack;
        int index;
        bool replay;
        bool milestone;
    };
    const Case cases[] = {
        {"Easy position 4", LevelPack::Easy, 4, false, true},
        {"Medium position 14", LevelPack::Medium, 14, false, true},
        {"Easy position 0", LevelPack::Easy, 0, false, false},
        {"Hard position 8", LevelPack::Hard, 8, false, false},
        {"Bonus position 4", LevelPack::Bonus, 4, false, false},
        {"replay of Hard position 9", LevelPack::Hard, 9, true, false},
    };
    SaveManager::Instance().LoadScoresIntoManager();  // the first-run gift, out of the way
    for (const Case& c : cases) {
        // A score on record beforehand turns the completion below into a replay.
        if (c.replay) Stored(c.pack, c.index, 40, 40.f);
        const int coins = Coins(), streak = SaveManager::Instance().LevelsSinceReward();
        LevelCompleteHandler& handler = Complete(c.pack, c.index, 30, 20.f);
        handler.RewardPlayerAds(c.index);
        // The base amount comes from the handler's own rule, which another test pins down number
        // by number, so what is tested here is the 10 coins on top. Six runs of 20 seconds make 2
        // minutes, too little for an advert to add its coins.
        const int paid = LevelCompleteHandler::CompletionCoins(c.pack, !c.replay);
        EXPECT_EQ(Coins() - coins, paid + (c.milestone ? 10 : 0)) << c.name;
        EXPECT_EQ(OnDisk("Coins"), std::to_string(Coins())) << c.name;
        EXPECT_EQ(SaveManager::Instance().LevelsSinceReward() - streak, c.milestone ? 0 : 1) << c.name;
        EXPECT_EQ(handler.adButton20->ActiveSelf(), !c.milestone) << c.name;
    }
}

TEST_F(Completion, LongRewardStreakHidesTheSmallRewardButton) {
    // The loop variable is the streak before each completion. The small button stays while that is
    // 0 to 3 and is hidden at 4 and 5, that is, from the fifth counted completion on. Position 1
    // is no milestone, so the streak grows by one each time, for the first completion and the
    // replays alike.
    for (int streak = 0; streak <= 5; ++streak) {
        LevelCompleteHandler& handler = Complete(LevelPack::Easy, 1, 10, 5.f);
        handler.RewardPlayerAds(1);
        EXPECT_EQ(handler.adButton10->ActiveSelf(), streak <= 3) << "streak " << streak;
        EXPECT_EQ(SaveManager::Instance().LevelsSinceReward(), streak + 1);
    }
}

// ---- Advert pacing ------------------------------------------------------------------------------------

TEST_F(Completion, AdvertNeedsFourLevelsMoreThanTheIntervalAdsAllowedAndOneReady) {
    struct Case {
        const char* name;
        int levelsBefore;
        float secondsBefore, runSeconds;
        bool adsDisabled, ready;
        bool shown;
        // How often IsReady may be called. It is 0 wherever an earlier condition already rules the
        // advert out.
        int asked;
    };
    const Case cases[] = {
        {"fourth level, 12.5 minutes", 3, 740.f, 10.f, false, true, true, 1},
        {"exactly 12.0 minutes", 3, 710.f, 10.f, false, true, false, 0},
        {"third level only", 2, 2000.f, 10.f, false, true, false, 0},
        {"adverts switched off", 3, 740.f, 10.f, true, true, false, 0},
        {"no advert ready", 3, 740.f, 10.f, false, false, false, 1},
        {"tenth level, an hour", 9, 3600.f, 10.f, false, true, true, 1},
    };
    for (const Case& c : cases) {
        // The counters are written straight to the store before the scores are loaded, and they
        // overwrite what the case before left there.
        EncryptedPrefs::SetInt("LevelsSinceLastAd", c.levelsBefore);
        EncryptedPrefs::SetFloat("GameTimeSinceLastAd", c.secondsBefore);
        Settings::SetAdsDisabled(c.adsDisabled);
        adverts = RecordingAdverts{};
        adverts.ready = c.ready;
        SaveManager::Instance().LoadScoresIntoManager();
        const int before = Coins();

        // Every case completes the same level, so the first one pays 3 coins for a first
        // completion and the later ones 1 for a replay.
        const bool first = Complete(LevelPack::Easy, 2, 10, c.runSeconds).FirstComplete;

        EXPECT_EQ(adverts.shown, c.shown ? 1 : 0) << c.name;
        EXPECT_EQ(adverts.asked, c.asked) << c.name << ": the readiness test comes last";
        // Showing an advert sets both counters back to 0. Otherwise they keep this completion's
        // level and seconds, and that includes the case where an advert was due but not ready, so
        // the next completion can try again.
        if (c.shown) {
            EXPECT_EQ(OnDisk("LevelsSinceLastAd"), "0") << c.name;
            EXPECT_EQ(OnDisk("GameTimeSinceLastAd"), "0") << c.name;
        } else {
            EXPECT_EQ(OnDisk("LevelsSinceLastAd"), std::to_string(c.levelsBefore + 1)) << c.name;
            EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("GameTimeSinceLastAd"), c.secondsBefore + c.runSeconds) << c.name;
        }
        EXPECT_EQ(Coins() - before, (first ? 3 : 1) + (c.shown ? 2 : 0)) << c.name << ": completion coins and the advert's";
    }
}

// The stored interval of 3.5 minutes is 210 s, and 200 + 20 = 220 s passes it, though it would
// fall far short of the 12 minutes used above. The advert then pays the stored 5 coins on top of
// the 3 for the completion.
TEST_F(Completion, FeedPacingValuesChangeTheIntervalAndTheReward) {
    EncryptedPrefs::SetFloat("AdInterval", 3.5f);
    EncryptedPrefs::SetInt("CoinReward", 5);
    EncryptedPrefs::SetInt("LevelsSinceLastAd", 3);
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", 200.f);
    SaveManager::Instance().LoadScoresIntoManager();
    const int before = Coins();
    Complete(LevelPack::Easy, 0, 10, 20.f);  // 220 s: more than 3.5 minutes
    EXPECT_EQ(adverts.shown, 1);
    EXPECT_EQ(Coins() - before, 3 + 5);
}

// ---- Achievements and leaderboards --------------------------------------------------------------------

TEST_F(Completion, FinishingAPackUnlocksItsAchievementThenPostsBothTotals) {
    struct Case {
        LevelPack pack;
        float lastTime;
        std::vector<std::string> reports;
    };
    // Totals of whole milliseconds, halves rounded to even: 14062.5 -> 14062, 22187.5 -> 22188.
    const std::vector<Case> cases = {
        {LevelPack::Medium, 0.0625f,
         {"achievement achievement_medium_pack_complete", "score leaderboard_medium_pack_total_time 14062",
          "score leaderboard_medium_pack_total_moves 152"}},
        {LevelPack::Hard, 0.1875f,
         {"achievement achievement_hard_pack_complete", "score leaderboard_hard_pack_total_time 22188",
          "score leaderboard_hard_pack_total_moves 232"}},
        {LevelPack::Easy, 2.5f,
         {"achievement achievement_easy_pack_complete", "score leaderboard_easy_pack_total_time 18500",
          "score leaderboard_easy_pack_total_moves 172"}},
    };
    for (const Case& c : cases) {
        const int last = Count(c.pack) - 1;
        // Scores written directly set up the nearly finished pack without reporting anything, so
        // the one completion below is the source of the reports compared.
        StoreAllBut(c.pack, last, 10, 1.f);
        services.reports.clear();
        Complete(c.pack, last, 12, c.lastTime);
        EXPECT_EQ(services.reports, c.reports) << LevelPackName(c.pack);
    }
}

// The pack stands at 14.0625 s and 152 moves before each case. Cutting level 3 from 1 s to 0.5 s
// gives 13562.5 ms, which rounds to the even 13562; cutting its 10 moves to 5 gives 147. The total
// that did not improve is not posted.
TEST_F(Completion, ReplaysReportImprovedTotalsOnlyForACompletePack) {
    StoreAllBut(LevelPack::Medium, 14, 10, 1.f);
    Complete(LevelPack::Medium, 14, 12, 0.0625f);

    struct Case {
        const char* name;
        int moves;
        float time;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"worse on both", 11, 2.f, {}},
        {"better time, more moves", 11, 0.5f, {"score leaderboard_medium_pack_total_time 13562"}},
        {"better moves, slower", 5, 2.f, {"score leaderboard_medium_pack_total_moves 147"}},
    };
    for (const Case& c : cases) {
        Stored(LevelPack::Medium, 3, 10, 1.f);  // the same record before every case
        services.reports.clear();
        Complete(LevelPack::Medium, 3, c.moves, c.time);
        EXPECT_EQ(services.reports, c.reports) << c.name << ": never the achievement again";
    }

    // Improvements in a pack that is not complete go nowhere.
    Stored(LevelPack::Hard, 0, 10, 10.f);
    services.reports.clear();
    Complete(LevelPack::Hard, 0, 5, 5.f);
    EXPECT_THAT(services.reports, IsEmpty());
}

TEST_F(Completion, ARecordWithoutTimeOrMovesReportsNoImprovement) {
    // No level has index -1, so nothing is left out and the pack is complete.
    StoreAllBut(LevelPack::Medium, -1, 10, 1.f);
    // A stored time of 0 is treated as missing, not as a best that cannot be beaten. It also holds
    // back the moves total, although 5 moves are fewer than the stored 10.
    Stored(LevelPack::Medium, 0, 10, 0.f);
    services.reports.clear();
    Complete(LevelPack::Medium, 0, 5, 0.5f);
    EXPECT_THAT(services.reports, IsEmpty());
}

// "Last" means the last one still open, here position 20, not the end of the pack. The 45 Bonus
// levels at 1 s and 10 moves each give 45000 ms and 450 moves. The achievement for all levels
// comes after the pack's own achievement and totals.
TEST_F(Completion, LastBonusLevelWithEveryOtherPackCompleteUnlocksAllLevels) {
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard}) StoreAllBut(pack, -1);
    StoreAllBut(LevelPack::Bonus, 20, 10, 1.f);
    services.reports.clear();
    Complete(LevelPack::Bonus, 20, 10, 1.f);
    EXPECT_THAT(services.reports, ElementsAre("achievement achievement_bonus_pack_complete",
                                              "score leaderboard_bonus_pack_total_time 45000",
                                              "score leaderboard_bonus_pack_total_moves 450",
                                              "achievement achievement_all_levels_complete"));
}

// The Weekly pack has neither leaderboards nor an achievement of its own, so finishing it and then
// improving on it both report nothing while other packs are still open.
TEST_F(Completion, WeeklyLevelsNeverReachALeaderboard) {
    WriteFeed(R"({"timeBetweenAds":12.0,"adCoinReward":2,"data":[)"
              R"({"filename":"wk1","levelname":"One","link":"x"},{"filename":"wk2","levelname":"Two","link":"y"}]})");
    Complete(LevelPack::Weekly, 0, 10, 5.f);
    Complete(LevelPack::Weekly, 1, 10, 5.f);  // finishes the pack
    Complete(LevelPack::Weekly, 1, 5, 2.f);   // improves on it
    EXPECT_THAT(services.reports, IsEmpty());

    // Finishing the Weekly pack with everything else complete still earns the all-levels achievement.
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus}) StoreAllBut(pack, -1);
    // The new feed keeps wk1, which is already completed, and puts wk3 in place of wk2. Position 1
    // is therefore open again, and completing it finishes the pack a second time, now with the
    // other four complete.
    WriteFeed(R"({"timeBetweenAds":12.0,"adCoinReward":2,"data":[)"
              R"({"filename":"wk1","levelname":"One","link":"x"},{"filename":"wk3","levelname":"Three","link":"y"}]})");
    services.reports.clear();
    Complete(LevelPack::Weekly, 1, 10, 5.f);
    EXPECT_THAT(services.reports, ElementsAre("achievement achievement_all_levels_complete"));
}

// The setting holds back the achievement alone; the two totals still go out, with the same 14062
// and 152 as when it is off.
TEST_F(Completion, PlayServicesDisabledStillPostsTotalsButNoAchievement) {
    Settings::SetPlayServicesDisabled(true);
    StoreAllBut(LevelPack::Medium, 14, 10, 1.f);
    Complete(LevelPack::Medium, 14, 12, 0.0625f);
    EXPECT_THAT(services.reports, ElementsAre("score leaderboard_medium_pack_total_time 14062",
                                              "score leaderboard_medium_pack_total_moves 152"));
}

// ---- The panel ----------------------------------------------------------------------------------------

TEST_F(Completion, PanelShowsThisRunAndHidesTheBoard) {
    Stored(LevelPack::Medium, 4, 20, 30.f);
    // The stored best of 20 moves and 30 s is better than this run on both counts, so the panel
    // would give itself away if it showed the record. Position 4 is shown as 5, and 75.456 s as
    // 1:15.45, with the extra digits cut off and not rounded up to .46.
    LevelCompleteHandler& handler = Complete(LevelPack::Medium, 4, 37, 75.456f);
    EXPECT_TRUE(GameManager::Instance()->Inbetweenlevels);
    EXPECT_TRUE(handler.panel->ActiveSelf());
    EXPECT_FALSE(handler.present->ActiveSelf());
    EXPECT_FALSE(handler.board->ActiveSelf());
    EXPECT_EQ(handler.levelPackAndIndex->Value, "Medium - 5");
    EXPECT_EQ(handler.levelNameText->Value, "Polyominoes 1");
    EXPECT_EQ(handler.levelTurnsTaken->Value, "37") << "this run, not the stored best";
    EXPECT_EQ(handler.levelTimeTaken->Value, "1:15.45");
}

TEST_F(Completion, PresentOnlyAfterAFirstCompletionAndCoinsThenBonusCoins) {
    LevelCompleteHandler& first = Complete(LevelPack::Easy, 5, 10, 5.f);
    // Goes through the component on the panel, the way an animation event would, and not straight
    // to the handler.
    first.panel->GetComponent<LevelCompleteAnimationEventCaller>()->ShowPresent();
    EXPECT_TRUE(first.present->ActiveSelf());
    EXPECT_TRUE(first.spotLight->ActiveSelf());
    // The same call does two jobs in turn: the first one shows the coins, the second the bonus
    // coins. showedCoins remembers which is next.
    first.ShowCoins();
    EXPECT_TRUE(first.coins->ActiveSelf());
    EXPECT_FALSE(first.coinsBonus->ActiveSelf());
    first.ShowCoins();
    EXPECT_TRUE(first.coinsBonus->ActiveSelf());

    // This loads a new scene with a handler of its own, so the earlier reference is not used from
    // here on. The level now has a score, which makes this a replay without a present.
    LevelCompleteHandler& replay = Complete(LevelPack::Easy, 5, 10, 5.f);
    EXPECT_FALSE(replay.showedCoins) << "a new board starts a new panel";
    replay.panel->GetComponent<LevelCompleteAnimationEventCaller>()->ShowPresent();
    EXPECT_FALSE(replay.present->ActiveSelf());
    EXPECT_FALSE(replay.spotLight->ActiveSelf());
}

// ---- Continue and scene changes -----------------------------------------------------------------------

TEST_F(Completion, ContinueLeadsToTheNextLevelOrBackToAMenu) {
    struct Case {
        const char* name;
        LevelPack pack;
        int index;
        std::vector<int> boughtBonus;
        std::string requested;  // through RequestSceneChange; empty when GoToNextLevel decides
        std::string scene;      // loaded after the frame
        int indexAfter;
    };
    const std::vector<Case> cases = {
        {"last Bonus level", LevelPack::Bonus, 44, {43, 44}, SceneNames::MobileLevelSelect, SceneNames::MobileLevelSelect, 44},
        {"before an unbought Bonus level", LevelPack::Bonus, 10, {10}, SceneNames::MobileLevelSelect, SceneNames::MobileLevelSelect, 10},
        {"before a bought Bonus level", LevelPack::Bonus, 43, {43, 44}, "", kRig, 44},
        {"last Easy level", LevelPack::Easy, 16, {}, "", SceneNames::MobilePackSelect, 17},
        {"first Easy level", LevelPack::Easy, 0, {}, "", kRig, 1},
    };
    std::vector<std::string> requests;
    // The event outlives this test and the callback holds a reference to the local list, so the
    // subscription must be removed before the function ends.
    const auto handle = GameManager::RequestSceneChange.Subscribe([&](const std::string& name) { requests.push_back(name); });
    for (const Case& c : cases) {
        // Purchases carry over from case to case. Position 11 is not bought by any of them, so the
        // case at position 10 has nowhere to go on to.
        for (int i : c.boughtBonus) SaveManager::Instance().PurchaseLevel(i, LevelPack::Bonus);
        LevelCompleteHandler& handler = Complete(c.pack, c.index, 10, 5.f);
        // A value other than 0, so that the check for cleared data at the end of the loop can tell
        // the difference.
        LevelData::Instance().PlayerMoves = 10;
        requests.clear();
        handler.ContinueButton();
        // The button just requests the load; the new scene becomes active when a frame runs.
        harness.Frame();
        EXPECT_EQ(requests, c.requested.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.requested})
            << c.name;
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene) << c.name;
        EXPECT_EQ(LevelManager::Instance().currentLevelIndex, c.indexAfter) << c.name;
        EXPECT_EQ(LevelData::Instance().PlayerMoves, 0) << c.name << ": per-level data cleared";
    }
    GameManager::RequestSceneChange.Unsubscribe(handle);
}

// A request has two steps: the level data is cleared during the call itself, while the scene
// changes in the next frame. The data is therefore checked before Frame and the scene after it.
TEST_F(Completion, SceneChangeRequestClearsTheLevelThenLoads) {
    LevelManager::LoadJSON("Door", false);
    Rig(LevelPack::Easy, 2);
    LevelData& data = LevelData::Instance();
    data.GoalIndex = 12;
    data.PlayerMoves = 8;
    data.PushMoveStack({1, 1});
    GameManager::RequestSceneChange.Invoke(SceneNames::MobilePackSelect);
    EXPECT_EQ(data.GoalIndex, 0);
    EXPECT_EQ(data.PlayerMoves, 0);
    EXPECT_FALSE(data.PopMoveStack());
    harness.Frame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SceneNames::MobilePackSelect);

    // Without a game manager the request does nothing, safely.
    data.PlayerMoves = 3;
    GameManager::RequestSceneChange.Invoke(SceneNames::MobileLevelSelect);
    // The menu scene is active now. No load may be waiting, and the move count set just before
    // must survive, since a request that nobody handles may not clear data either.
    EXPECT_FALSE(engine::SceneManager::LoadPending());
    EXPECT_EQ(data.PlayerMoves, 3);
}

}  // namespace
}  // namespace quorvel::test
