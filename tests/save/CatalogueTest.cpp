// The level catalogue: the built-in tables and the Weekly pack from the stored feed document.
#include <set>

#include "SaveFixture.h"

namespace quorvel::test {
namespace {

using engine::Log;

TEST_F(SaveFixture, BuiltInTables) {
    const auto& data = LevelNameData::Instance();
    struct Row {
        LevelPack pack;
        int position;
        const char* key;
        const char* name;
    };
    const Row rows[] = {
        {LevelPack::Easy, 0, "Introduction", "Introduction"}, {LevelPack::Easy, 3, "touch0", "A Trail"},
        {LevelPack::Easy, 8, "pointless", "Misstep"},         {LevelPack::Easy, 16, "Directional", "Directional"},
        {LevelPack::Medium, 0, "RingsSmall4CF", "Rings"},      {LevelPack::Medium, 4, "tetris1", "Polyominoes 1"},
        {LevelPack::Medium, 14, "traffic4C", "Traffic"},      {LevelPack::Hard, 2, "plus3", "Plus 2"},
        {LevelPack::Hard, 8, "Plus2", "Plus 3"},              {LevelPack::Hard, 22, "TwinTowers4CF", "Towers"},
        {LevelPack::Bonus, 0, "color4", "Recursive"},         {LevelPack::Bonus, 4, "Loss", "Is this"},
        {LevelPack::Bonus, 10, "poly2", "Polyminoes 2"},      {LevelPack::Bonus, 43, "luna", "Luna"},
        {LevelPack::Bonus, 44, "100", "100"},
    };
    for (const auto& r : rows) {
        const auto* entry = data.GetLevelPack(r.pack).At(r.position);
        ASSERT_NE(entry, nullptr) << r.key;
        EXPECT_EQ(entry->first, r.key);
        EXPECT_EQ(entry->second, r.name);
    }
    EXPECT_EQ(data.easyLevels.Count(), 17);
    EXPECT_EQ(data.mediumLevels.Count(), 15);
    EXPECT_EQ(data.hardLevels.Count(), 23);
    EXPECT_EQ(data.bonusLevels.Count(), 45);
    EXPECT_EQ(data.weeklyLevels.Count(), 0);  // no feed stored
    EXPECT_EQ(&data.GetLevelPack(-1), &data.easyLevels);
    EXPECT_EQ(&data.GetLevelPack(LevelPack::Easy), &data.easyLevels);
    EXPECT_EQ(&data.GetLevelPack(7), &data.easyLevels);
    EXPECT_EQ(data.easyLevels.At(17), nullptr);

    // Level keys and the fixed keys share one name space: no key may meet another.
    std::set<std::string> keys{"Coins", "FirstPlay", "LevelsSinceReward", "PlayDate", "Face", "GameTimeSinceLastAd",
                               "LevelsSinceLastAd", "AdInterval", "CoinReward", "SoundMuted", "MusicMuted",
                               "AdsDisabled", "BackgroundShapesDisabled", "PlayServicesDisabled", "TellWhenLost"};
    size_t expected = keys.size();
    for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus})
        for (const auto& [key, name] : data.GetLevelPack(pack).Entries()) {
            keys.insert(key);
            keys.insert(key + "p");
            expected += 2;
        }
    EXPECT_EQ(keys.size(), expected);
}

TEST_F(SaveFixture, WeeklyPackFollowsTheStoredFeed) {
    // The second entry lists its members in another order, so they must be read by name. Pack
    // order is feed order.
    WriteFeed(R"({"timeBetweenAds":10.0,"adCoinReward":2,"data":[
        {"filename":"trianglenew","levelname":"Cotton Candy","link":"https://a"},
        {"link":"https://b","levelname":"Second","filename":"second"},
        {"filename":"third","levelname":"Third","link":"https://c"}]})");
    const auto& weekly = LevelNameData::Instance().GetLevelPack(LevelPack::Weekly);
    ASSERT_EQ(weekly.Count(), 3);
    EXPECT_EQ(weekly.KeyAt(0), "trianglenew");
    EXPECT_EQ(weekly.At(0)->second, "Cotton Candy");
    EXPECT_EQ(weekly.KeyAt(1), "second");
    EXPECT_EQ(weekly.KeyAt(2), "third");
}

TEST_F(SaveFixture, BadFeedsLeaveOnlyUsableLevels) {
    struct Case {
        const char* feed;
        std::vector<std::string> keys;
    };
    // In the last case six entries leave two: the second "a", the bare 7, the entry without a
    // filename and the path "../escape" drop out, while "b" stays though it has no level name.
    const Case cases[] = {
        {"not json at all", {}},
        {"[1,2,3]", {}},
        {R"({"data":"nope"})", {}},
        {R"({"timeBetweenAds":1})", {}},
        // A repeated key keeps its first entry; entries without a usable file name are skipped.
        {R"({"data":[{"filename":"a","levelname":"A"},{"filename":"a","levelname":"again"},7,{"levelname":"x"},
                     {"filename":"../escape","levelname":"E"},{"filename":"b"}]})",
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        WriteFeed(c.feed);
        const auto& weekly = LevelNameData::Instance().weeklyLevels;
        std::vector<std::string> keys;
        for (const auto& [key, name] : weekly.Entries()) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.feed;
    }
    // Relies on the mixed feed being the last case; after any of the others the pack would be
    // empty and At(0) null.
    EXPECT_EQ(LevelNameData::Instance().weeklyLevels.At(0)->second, "A");
    EXPECT_TRUE(Log::Contains("twice"));
}

}  // namespace
}  // namespace quorvel::test
