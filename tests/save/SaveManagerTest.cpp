// Save rules with stored effects: gift, coins, scores, locks, purchases, totals and the old-data conversion.
#include <climits>

#include <limits>

#include "SaveFixture.h"
#include "game/save/LevelScoreData.h"
#include "game/save/StoreNotice.h"

namespace quorvel::test {
namespace {

using engine::Log;

TEST_F(SaveFixture, FirstRunPaysTheGiftOnce) {
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 0);  // loads the maps
    EXPECT_EQ(save.Coins(), 10);
    EXPECT_EQ(EncryptedPrefs::GetInt("FirstPlay"), 1);
    NewRun();
    save.LoadScoresIntoManager();
    EXPECT_EQ(save.Coins(), 10);
}

TEST_F(SaveFixture, CoinTransactLimits) {
    struct Case {
        int balance, amount, expected;
    };
    const Case cases[] = {
        {0, 1000, 1000},   // the cap itself is accepted
        {0, 1001, 0},      // above the cap: ignored
        {5, -6, 5},        // would go negative: ignored
        {5, -5, 0},        // down to zero is fine
        {20000, 1, 20001}, // no upper limit on the balance
        {INT_MAX, 1, INT_MAX},
    };
    for (const auto& c : cases) {
        EncryptedPrefs::SetInt("Coins", c.balance);
        save.CoinTransact(c.amount);
        EXPECT_EQ(save.Coins(), c.expected) << c.balance << " + " << c.amount;
    }
}

TEST_F(SaveFixture, ScoreRecordJson) {
    const LevelScoreData score(3, 25, 41.52f, LevelPack::Medium);
    EXPECT_EQ(score.ToJson(), R"({"levelIndex":3,"movesTaken":25,"timeTaken":41.52,"levelPack":1})");
    EXPECT_EQ(LevelScoreData(0, 7, 3.f, LevelPack::Weekly).ToJson(),
              R"({"levelIndex":0,"movesTaken":7,"timeTaken":3.0,"levelPack":4})");
    EXPECT_EQ(LevelScoreData::FromJson(score.ToJson()), score);
    EXPECT_EQ(LevelScoreData::FromJson(R"({"levelPack":2,"extra":[1],"timeTaken":1,"movesTaken":4,"levelIndex":9})"),
              LevelScoreData(9, 4, 1.f, LevelPack::Hard));

    const char* bad[] = {"", "0", "null", "[1]", "{\"movesTaken\":\"25\"}", "{\"levelIndex\":1.5}",
                         "{\"levelPack\":9}", "{\"timeTaken\":\"x\"}", "{\"levelIndex\":99999999999}", "{",
                         // Negative moves and times were kept as a best result no run could beat.
                         R"({"levelIndex":1,"movesTaken":-4,"timeTaken":2.0,"levelPack":0})",
                         R"({"levelIndex":1,"movesTaken":4,"timeTaken":-2.0,"levelPack":0})",
                         R"({"levelIndex":-1,"movesTaken":4,"timeTaken":2.0,"levelPack":0})",
                         R"({"levelIndex":1,"movesTaken":4,"timeTaken":1e400,"levelPack":0})",
                         R"({"levelIndex":1,"movesTaken":4,"timeTaken":2.0,"levelPack":5})"};
    for (const char* text : bad) EXPECT_FALSE(LevelScoreData::FromJson(text).has_value()) << text;
    // The stored form read by the quick path and by the full reader gives the same record.
    for (const float t : {0.1f, 41.52f, 3.f, 1e-7f, 123456.79f}) {
        const LevelScoreData record(7, 12, t, LevelPack::Bonus);
        EXPECT_EQ(LevelScoreData::FromJson(record.ToJson()), record) << record.ToJson();
        EXPECT_EQ(LevelScoreData::FromJson(" " + record.ToJson()), record) << record.ToJson();
    }
}

TEST_F(SaveFixture, FirstCompletionAndReplay) {
    EXPECT_TRUE(save.SaveLevelScoreData(3, 25, 41.52f, LevelPack::Easy));
    EXPECT_EQ(EncryptedPrefs::GetString("touch0"), R"({"levelIndex":3,"movesTaken":25,"timeTaken":41.52,"levelPack":0})");
    // The store keeps what it is given: the caller picks the better values.
    EXPECT_FALSE(save.SaveLevelScoreData(3, 30, 50.f, LevelPack::Easy));
    EXPECT_EQ(save.Scores->at("touch0").movesTaken, 30);

    NewRun();
    save.LoadScoresIntoManager();
    EXPECT_TRUE(save.Completed->count("touch0"));
    EXPECT_EQ(save.Scores->at("touch0"), LevelScoreData(3, 30, 50.f, LevelPack::Easy));
    EXPECT_FALSE(save.SaveLevelScoreData(3, 20, 25.f, LevelPack::Easy));
    EXPECT_FALSE(save.SaveLevelScoreData(99, 20, 25.f, LevelPack::Easy));  // no such level: nothing stored
}

TEST_F(SaveFixture, LevelLocksFollowTheUnlockingOrder) {
    save.LoadScoresIntoManager();
    EXPECT_FALSE(save.IsLocked(0, LevelPack::Easy));
    EXPECT_TRUE(save.IsLocked(1, LevelPack::Easy));
    EXPECT_TRUE(save.IsLocked(-1, LevelPack::Easy));
    EXPECT_TRUE(save.IsLocked(17, LevelPack::Easy));  // one past the pack
    Complete(LevelPack::Easy, 0);
    EXPECT_FALSE(save.IsLocked(1, LevelPack::Easy));

    // Medium 0 opens with the last Easy level alone; the pack waits for all of Easy.
    EXPECT_TRUE(save.IsLocked(0, LevelPack::Medium));
    Complete(LevelPack::Easy, 16);
    EXPECT_FALSE(save.IsLocked(0, LevelPack::Medium));
    EXPECT_TRUE(save.IsPackLocked(LevelPack::Medium));
    CompleteAll(LevelPack::Easy);
    EXPECT_FALSE(save.IsPackLocked(LevelPack::Medium));
    EXPECT_TRUE(save.IsPackLocked(LevelPack::Hard));

    // A bought level opens whatever came before it.
    EXPECT_TRUE(save.IsLocked(5, LevelPack::Hard));
    save.PurchaseLevel(5, LevelPack::Hard);
    EXPECT_FALSE(save.IsLocked(5, LevelPack::Hard));
    EXPECT_EQ(EncryptedPrefs::GetInt("Bluffp"), 1);
}

TEST_F(SaveFixture, BonusLevelsOpenOnlyByPurchase) {
    save.LoadScoresIntoManager();
    for (int i = 0; i < 45; ++i) ASSERT_TRUE(save.IsLocked(i, LevelPack::Bonus)) << i;
    save.PurchaseLevel(0, LevelPack::Bonus);
    Complete(LevelPack::Bonus, 0);
    EXPECT_FALSE(save.IsLocked(0, LevelPack::Bonus));
    EXPECT_TRUE(save.IsLocked(1, LevelPack::Bonus));
    save.PurchaseLevel(-1, LevelPack::Bonus);  // nothing happens
    EXPECT_TRUE(save.IsLocked(45, LevelPack::Bonus));
}

TEST_F(SaveFixture, WeeklyLevelsAreNeverLockedAndDoNotCountForAllComplete) {
    WriteFeed(R"({"timeBetweenAds":10.0,"adCoinReward":2,"data":[
        {"filename":"w1","levelname":"One","link":"x"},{"filename":"w2","levelname":"Two","link":"y"}]})");
    save.LoadScoresIntoManager();
    EXPECT_FALSE(save.IsLocked(1, LevelPack::Weekly));
    EXPECT_TRUE(save.IsLocked(2, LevelPack::Weekly));
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus}) {
        EXPECT_FALSE(save.AllLevelsComplete());
        CompleteAll(pack);
    }
    EXPECT_TRUE(save.AllLevelsComplete());
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Weekly), 0);
    Complete(LevelPack::Weekly, 1);
    NewRun();
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Weekly), 1);  // weekly scores load too
}

TEST_F(SaveFixture, PackTotalsSumCompletedLevels) {
    EXPECT_EQ(save.TotalPackMoves(LevelPack::Hard), 0);
    Complete(LevelPack::Hard, 0, 20, 1.25f);
    Complete(LevelPack::Hard, 22, 5, 2.5f);
    Complete(LevelPack::Medium, 0, 99, 99.f);
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Hard), 2);
    EXPECT_EQ(save.TotalPackMoves(LevelPack::Hard), 25);
    EXPECT_FLOAT_EQ(save.TotalPackTime(LevelPack::Hard), 3.75f);
}

// A store whose writes can be made to fail, as on a full disk.
class FailingStore final : public engine::IKeyValueStore {
public:
    explicit FailingStore(engine::IKeyValueStore& real) : real_(real) {}
    bool failing = false;
    std::optional<std::string> Get(std::string_view key) override { return real_.Get(key); }
    bool Set(std::string_view key, std::string_view value) override { return !failing && real_.Set(key, value); }
    bool Remove(std::string_view key) override { return !failing && real_.Remove(key); }
    std::vector<std::pair<std::string, std::string>> All() override { return real_.All(); }
    bool Apply(const std::vector<engine::StoreChange>& changes) override { return !failing && real_.Apply(changes); }
    std::vector<std::optional<std::string>> GetMany(const std::vector<std::string>& keys) override {
        return real_.GetMany(keys);
    }

private:
    engine::IKeyValueStore& real_;
};

TEST_F(SaveFixture, BonusPagePurchaseNeedsTheWholePrice) {
    save.LoadScoresIntoManager();
    EncryptedPrefs::SetInt("Coins", 14);
    std::vector<std::pair<int, std::string>> labels;
    const auto record = [&](int button, const std::string& label) { labels.emplace_back(button, label); };
    EXPECT_FALSE(save.PurchaseBonusPage({12, 13, 20}, record));
    EXPECT_EQ(save.Coins(), 14);
    EXPECT_TRUE(save.IsLocked(12, LevelPack::Bonus));

    EncryptedPrefs::SetInt("Coins", 15);
    EXPECT_TRUE(save.PurchaseBonusPage({12, 13, 20}, record));
    EXPECT_EQ(save.Coins(), 0);
    for (int i : {12, 13, 20}) EXPECT_FALSE(save.IsLocked(i, LevelPack::Bonus));
    const std::vector<std::pair<int, std::string>> expected{{0, "13"}, {1, "14"}, {8, "21"}};
    EXPECT_EQ(labels, expected);

    // A purchase the store does not take is reported as failed: no label changes, nothing is bought.
    EncryptedPrefs::SetInt("Coins", 15);
    labels.clear();
    FailingStore failing(*store);
    failing.failing = true;
    engine::Prefs::SetStore(&failing);
    EXPECT_FALSE(save.PurchaseBonusPage({14, 15, 16}, record));
    engine::Prefs::SetStore(store.get());
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(save.Coins(), 15);
    EXPECT_TRUE(save.IsLocked(14, LevelPack::Bonus));
}

TEST_F(SaveFixture, LevelsSinceRewardCounts) {
    save.IncreaseLevelsSinceReward();
    save.IncreaseLevelsSinceReward();
    EXPECT_EQ(save.LevelsSinceReward(), 2);
    // A tampered counter at the end of the range saturates instead of wrapping negative.
    EncryptedPrefs::SetInt("LevelsSinceReward", std::numeric_limits<int>::max());
    save.IncreaseLevelsSinceReward();
    EXPECT_EQ(save.LevelsSinceReward(), std::numeric_limits<int>::max());
}

TEST_F(SaveFixture, ConversionMovesPlainEntriesOnce) {
    store->Set("Introductionp", "1");
    store->Set("Introduction", R"({"levelIndex":0,"movesTaken":9,"timeTaken":4.5,"levelPack":0})");
    store->Set("color4p", "1");
    store->Set("luna", R"({"levelIndex":43,"movesTaken":1,"timeTaken":1.0,"levelPack":3})");
    store->Set("Turnsp", "0");  // not bought: stays where it is
    store->Set("Coins", "0");   // 0 is a real balance; only -1 means none
    EncryptedPrefs::SetInt("Coins", 7);

    save.ConvertOldData();
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("Introductionp"), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("color4p"), 1);
    EXPECT_EQ(EncryptedPrefs::GetString("luna"), R"({"levelIndex":43,"movesTaken":1,"timeTaken":1.0,"levelPack":3})");
    for (const char* gone : {"Introductionp", "Introduction", "color4p", "luna", "Coins"})
        EXPECT_FALSE(store->Get(gone).has_value()) << gone;
    EXPECT_EQ(store->Get("Turnsp"), std::optional<std::string>("0"));

    const auto afterFirst = store->All();
    EncryptedPrefs::SetInt("Coins", 3);
    save.ConvertOldData();
    EXPECT_EQ(save.Coins(), 3);
    EncryptedPrefs::SetInt("Coins", 0);
    EXPECT_EQ(store->All(), afterFirst);

    save.LoadScoresIntoManager();
    EXPECT_TRUE(save.Completed->count("Introduction"));
    EXPECT_FALSE(save.IsLocked(0, LevelPack::Bonus));
}

TEST_F(SaveFixture, UnreadableEntriesAreSkippedAndKept) {
    // One value that does not decipher, one that deciphers but is not a score.
    store->Set(cipher.Encipher("Introduction"), "not-base64!");
    EncryptedPrefs::SetString("Turns", "{broken");
    EncryptedPrefs::SetString("Door", "0");
    Complete(LevelPack::Easy, 3);

    NewRun();
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 1);
    EXPECT_TRUE(save.Completed->count("touch0"));
    EXPECT_TRUE(Log::Contains("\"Introduction\" cannot be deciphered"));
    EXPECT_TRUE(Log::Contains("level \"Turns\" cannot be read"));
    EXPECT_EQ(store->Get(cipher.Encipher("Introduction")), std::optional<std::string>("not-base64!"));
    EXPECT_EQ(EncryptedPrefs::GetString("Turns"), "{broken");
    // A level whose score is unreadable can be completed again and then counts.
    EXPECT_TRUE(save.SaveLevelScoreData(1, 4, 2.f, LevelPack::Easy));
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 2);
}

TEST_F(SaveFixture, AStartFindsExactlyTheEntriesOfItsOwnKeysInASmallStoreAndInABigOne) {
    // Entries a lookup by our enciphered key would not find must not count when a start meets them on its
    // walk over the store: a score under another salt, one under a respelt key, a plain old-form one.
    Complete(LevelPack::Easy, 0, 7, 3.5f);
    Complete(LevelPack::Easy, 6, 9, 4.f);
    EncryptedPrefs::SetString("Turns", "{broken");
    store->Set(cipher.Encipher("Door"), "not-base64!");
    platform::NettleCipher otherSalt("lanternfox", "saltsaltsa");
    store->Set(otherSalt.Encipher("touch0"), otherSalt.Encipher(R"({"levelIndex":3,"movesTaken":1,"timeTaken":1.0,"levelPack":0})"));
    store->Set(cipher.Encipher("helmet") + "A===", cipher.Encipher(R"({"levelIndex":4,"movesTaken":1,"timeTaken":1.0,"levelPack":0})"));
    store->Set("touch1", R"({"levelIndex":5,"movesTaken":1,"timeTaken":1.0,"levelPack":0})");
    ASSERT_EQ(cipher.Decipher(cipher.Encipher("helmet") + "A==="), std::optional<std::string>("helmet"));

    const auto check = [&](const char* which) {
        NewRun();
        Log::Clear();
        save.LoadScoresIntoManager();
        EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 2) << which;
        EXPECT_EQ((*save.Scores)["Introduction"], LevelScoreData(0, 7, 3.5f, LevelPack::Easy)) << which;
        EXPECT_EQ(save.Scores->count("Door"), 0u) << which;
        EXPECT_TRUE(save.Completed->count("Door") == 0 && save.Completed->count("touch0") == 0 &&
                    save.Completed->count("helmet") == 0 && save.Completed->count("touch1") == 0)
            << which;
        EXPECT_EQ((*save.Scores)["pillars"], LevelScoreData(6, 9, 4.f, LevelPack::Easy)) << which;
        EXPECT_TRUE(Log::Contains("\"Door\" cannot be deciphered")) << which;
        EXPECT_TRUE(Log::Contains("level \"Turns\" cannot be read")) << which;
        EXPECT_EQ(save.Coins(), 10) << which;
    };
    check("small store");
    // Far more entries than a start reads: it looks its keys up instead of walking over them all.
    std::vector<std::pair<std::string, std::string>> others;
    for (int i = 0; i < 2000; ++i) others.emplace_back(cipher.Encipher("other" + std::to_string(i)), cipher.Encipher("1"));
    ASSERT_TRUE(store->SetMany(others));
    check("big store");
}

TEST_F(SaveFixture, AnUndecipherableValueIsKeptAsideBeforeAWriteReplacesIt) {
    const std::string storedKey = cipher.Encipher("Coins");
    store->Set(storedKey, "damaged-coins");
    save.LoadScoresIntoManager();  // the first-run gift is a payment onto the damaged balance
    EXPECT_EQ(save.Coins(), 10);
    EXPECT_EQ(store->Get("damaged:" + storedKey), std::optional<std::string>("damaged-coins"));
    // A second damaged value under the same key does not replace the first one kept.
    store->Set(storedKey, "damaged-again");
    save.CoinTransact(1);
    EXPECT_EQ(store->Get("damaged:" + storedKey), std::optional<std::string>("damaged-coins"));
    EXPECT_EQ(store->Get("damaged:" + storedKey + ":2"), std::optional<std::string>("damaged-again"));
    EXPECT_EQ(save.Coins(), 1);
}


TEST_F(SaveFixture, ABatchIsStoredWholeOrNotAtAll) {
    save.LoadScoresIntoManager();
    FailingStore failing(*store);
    engine::Prefs::SetStore(&failing);
    {
        SaveBatch batch;
        save.SaveLevelScoreData(0, 11, 4.f, LevelPack::Easy);
        save.CoinTransact(3);
        // Reads inside the batch see its writes.
        EXPECT_EQ(save.Coins(), 13);
        EXPECT_TRUE(EncryptedPrefs::HasKey("Introduction"));
        EXPECT_EQ(store->Get(cipher.Encipher("Introduction")), std::nullopt) << "nothing reaches the store before Commit";
        failing.failing = true;
        EXPECT_FALSE(batch.Commit());
    }
    // Nothing stored, and the loaded maps are as they were before the batch.
    EXPECT_EQ(save.Coins(), 10);
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 0);
    EXPECT_EQ(EncryptedPrefs::FailedWrites(), 1);

    // A batch dropped without Commit stores nothing; an inner one dropped dooms the outer one.
    failing.failing = false;
    { SaveBatch dropped; save.CoinTransact(5); }
    {
        SaveBatch outer;
        save.CoinTransact(1);
        { PrefsBatch inner; save.CoinTransact(2); }
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(save.Coins(), 10);

    // The same store takes the next batch whole.
    {
        SaveBatch batch;
        EXPECT_TRUE(save.SaveLevelScoreData(0, 11, 4.f, LevelPack::Easy));
        save.CoinTransact(3);
        EXPECT_TRUE(batch.Commit());
    }
    engine::Prefs::SetStore(store.get());
    NewRun();
    EXPECT_EQ(save.Coins(), 13);
    EXPECT_EQ(save.NLevelsCompleted(LevelPack::Easy), 1);
}

// A write that fails after the store opened (the disk filled up during play) is told to the player once,
// naming the folder; play carries on and the next writes go through when there is room again.
TEST_F(SaveFixture, AFailedWriteDuringPlayIsToldOnce) {
    save.LoadScoresIntoManager();
    StoreWriteNotice notice(folder.Path());
    EncryptedPrefs::SetInt("CoinReward", 3);
    EXPECT_EQ(notice.Take(), "") << "nothing to tell while writes go through";

    FailingStore failing(*store);
    engine::Prefs::SetStore(&failing);
    failing.failing = true;
    save.CoinTransact(4);
    const std::string told = notice.Take();
    EXPECT_NE(told.find(folder.Path()), std::string::npos) << told;
    EXPECT_NE(told.find("play goes on, but progress is not saved."), std::string::npos) << told;
    EncryptedPrefs::SetInt("CoinReward", 5);
    EXPECT_EQ(notice.Take(), "") << "a full disk fails every write; once is enough";

    failing.failing = false;
    EncryptedPrefs::SetInt("CoinReward", 6);
    EXPECT_EQ(EncryptedPrefs::GetInt("CoinReward"), 6);
    EXPECT_EQ(notice.Take(), "");
    engine::Prefs::SetStore(store.get());
}

TEST_F(SaveFixture, ReadingConventions) {
    EXPECT_EQ(EncryptedPrefs::GetInt("LevelsSinceLastAd"), 0);
    EXPECT_FLOAT_EQ(EncryptedPrefs::GetFloat("AdInterval", 12.f), 12.f);
    EXPECT_EQ(EncryptedPrefs::GetInt("CoinReward", 2), 2);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), "");
    EXPECT_EQ(EncryptedPrefs::GetString("Introduction", "0"), "0");

    EncryptedPrefs::SetString("CoinReward", "lots");
    EXPECT_EQ(EncryptedPrefs::GetInt("CoinReward", 2), 2);
    EXPECT_EQ(EncryptedPrefs::GetInt("CoinReward"), 0);
    EncryptedPrefs::SetString("CoinReward", " +5 ");
    EXPECT_EQ(EncryptedPrefs::GetInt("CoinReward", 2), 5);

    EncryptedPrefs::SetFloat("AdInterval", 3.5f);
    EXPECT_EQ(EncryptedPrefs::GetString("AdInterval"), "3.5");
    EncryptedPrefs::SetFloat("GameTimeSinceLastAd", 0.1f + 0.2f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("GameTimeSinceLastAd"), 0.1f + 0.2f);  // shortest text reads back exactly

    // Keys and values both reach the file enciphered.
    EncryptedPrefs::SetInt("Coins", 25);
    EXPECT_FALSE(store->Get("Coins").has_value());
    EXPECT_EQ(Raw("Coins"), cipher.Encipher("25"));
    EXPECT_TRUE(EncryptedPrefs::HasKey("Coins"));
    EncryptedPrefs::DeleteKey("Coins");
    EXPECT_FALSE(EncryptedPrefs::HasKey("Coins"));
}

}  // namespace
}  // namespace quorvel::test
