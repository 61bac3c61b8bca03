// The feed document's strict reader and compact writer, the plain file name rule and the authors' generator.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "leveldoc/PlainName.h"
#include "game/weekly/WeeklyLevelMetadataGenerator.h"
#include "leveldoc/WeeklyMetaMaster.h"
#include "store/TempFolder.h"

namespace quorvel::test {
namespace {

// Checks how the weekly feed is written and read, which pacing values and file names are accepted,
// and what the sample generator puts on disk. Writing and parsing are tested as opposites, so a
// record must survive the round trip unchanged. The parser returns an empty result for a bad
// document and gives the reason through an optional string. Only the generator test touches files,
// and for that it changes the working folder of the whole program for a while.
TEST(WeeklyFeedDocument, WritesCompactMembersInOrderAndReadsBackTheSameRecord) {
    WeeklyMetaMaster feed;
    feed.timeBetweenAds = 10.0f;
    feed.adCoinReward = 2;
    feed.data = {{"trianglenew", "Cotton Candy", "https://host/trianglenew"}, {"b", "Say \"hi\"", "https://host/b"}};
    const std::string text = WriteWeeklyFeed(feed);
    // Compared byte for byte: no spaces, members in a fixed order, a whole float still written as
    // 10.0, and quotes inside a name escaped.
    EXPECT_EQ(text,
              R"({"timeBetweenAds":10.0,"adCoinReward":2,"data":[{"filename":"trianglenew","levelname":"Cotton Candy",)"
              R"("link":"https://host/trianglenew"},{"filename":"b","levelname":"Say \"hi\"","link":"https://host/b"}]})");
    std::string why;
    const auto back = ParseWeeklyFeed(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, feed);
}

TEST(WeeklyFeedDocument, ReadsMembersInAnyOrderAndIgnoresUnknownOnes) {
    // Unknown members appear both in the entry and at the top level, and both are skipped. The
    // null second argument shows that a caller may do without the reason.
    const auto feed = ParseWeeklyFeed(
        R"( { "data" : [ {"link":"https://h/a","extra":1,"levelname":"A","filename":"a"} ], "adCoinReward" : 5,
              "note":"x", "timeBetweenAds" : 3.5 } )",
        nullptr);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->adCoinReward, 5);
    // 3.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(feed->timeBetweenAds, 3.5f);
    ASSERT_EQ(feed->data.size(), 1u);
    EXPECT_EQ(feed->data[0], (WeeklyLevelMetadata{"a", "A", "https://h/a"}));
}

// Any of these would change the stored pacing or start downloads from a document the server never meant.
TEST(WeeklyFeedDocument, RefusesDocumentsThatLackAFieldOrHoldTheWrongType) {
    // A valid entry, so that in the case using it the 7 after it is the only fault: one bad
    // element refuses the whole list.
    const char* entry = R"({"filename":"a","levelname":"A","link":"https://h/a"})";
    // The two large rewards lie just outside 32 bits: 4294967296 would wrap to 0 and -2147483649
    // to 2147483647, both looking like real numbers if cut down unchecked. In the last case the
    // byte ff can never occur in UTF-8 text.
    const std::string cases[] = {
        "",
        "not json",
        R"({"timeBetweenAds":1,"adCoinReward":1,"data":[])",  // cut off
        "[1,2]",
        R"({"adCoinReward":1,"data":[]})",
        R"({"timeBetweenAds":1,"data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":1})",
        R"({"timeBetweenAds":"10","adCoinReward":1,"data":[]})",
        R"({"timeBetweenAds":null,"adCoinReward":1,"data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":2.5,"data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":"2","data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":4294967296,"data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":-2147483649,"data":[]})",
        R"({"timeBetweenAds":1,"adCoinReward":1,"data":{}})",
        std::string(R"({"timeBetweenAds":1,"adCoinReward":1,"data":[)") + entry + ",7]}",
        R"({"timeBetweenAds":1,"adCoinReward":1,"data":[{"filename":"a","levelname":"A"}]})",
        R"({"timeBetweenAds":1,"adCoinReward":1,"data":[{"filename":3,"levelname":"A","link":"https://h/a"}]})",
        R"({"timeBetweenAds":1,"adCoinReward":1,"data":[{"filename":"a","levelname":null,"link":"https://h/a"}]})",
        "{\"timeBetweenAds\":1,\"adCoinReward\":1,\"data\":[{\"filename\":\"\xff\",\"levelname\":\"A\",\"link\":\"x\"}]}",
    };
    for (const std::string& text : cases) {
        std::string why;
        EXPECT_FALSE(ParseWeeklyFeed(text, &why)) << text;
        // A refusal must also say why, so no failing path may leave the string empty.
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(WeeklyFeedDocument, PacingBoundsAreZeroToAWeekAndZeroToAHundredCoins) {
    // Both ends are included; 10080 minutes is 7 x 24 x 60, one week.
    for (float minutes : {0.f, 3.5f, 10080.f}) EXPECT_TRUE(AdIntervalAccepted(minutes)) << minutes;
    for (float minutes : {-0.01f, 10080.5f, 1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(AdIntervalAccepted(minutes)) << minutes;
    for (int coins : {0, 2, 100}) EXPECT_TRUE(AdCoinRewardAccepted(coins)) << coins;
    // -1 and 101 are the nearest values outside the range, so a bound that is off by one shows
    // here.
    for (int coins : {-1, 101, 2147483647}) EXPECT_FALSE(AdCoinRewardAccepted(coins)) << coins;
}

TEST(PlainFileName, AcceptsOnlyOneHarmlessNameInItsFolder) {
    // Dots may stand inside a name or at its end, as in x., but not at the start, as .hidden below
    // shows.
    for (const char* name : {"trianglenew", "Week_01-b.v2", "a", "x.", "0"}) EXPECT_TRUE(IsPlainFileName(name)) << name;
    // The explicit length 3 keeps the zero byte in the string; without it the text would stop at
    // a, which is an accepted name.
    const std::string refused[] = {"",        "../x",    "/etc/x",  "a/b",           "a\\b",  ".hidden", ".",
                                   "..",      "a b",     "caf\xc3\xa9", std::string("a\0b", 3), "a:b", "~x",
                                   std::string(65, 'a')};
    for (const std::string& name : refused) EXPECT_FALSE(IsPlainFileName(name)) << name;
    // 64 characters is the longest accepted name; the 65 in the list above is one too many.
    EXPECT_TRUE(IsPlainFileName(std::string(64, 'a')));
}

// The generator writes its sample into the working folder, as the authors run it.
TEST(WeeklyGenerator, WritesTheSampleFeedIntoTheWorkingFolder) {
    TempFolder folder;
    // The working folder belongs to the whole process, so it is remembered here and put back for
    // the tests that follow.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // Set before the generator is created, because its one sample level already exists after
    // construction, before Start runs.
    WeeklyLevelMetadataGenerator::DefaultLevelLink() = "https://files.example/trianglenew";
    WeeklyLevelMetadataGenerator generator;
    EXPECT_EQ(generator.weeklyLevels.size(), 1u);
    generator.Start();
    // A relative name, so the file has to be opened while the temporary folder is still the
    // working one.
    std::ifstream in("weeklymetadata", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Restored before the check and before the temporary folder goes out of scope, so the process
    // is not left standing in it.
    std::filesystem::current_path(previous);
    EXPECT_EQ(text.str(),
              R"({"timeBetweenAds":10.0,"adCoinReward":2,"data":[{"filename":"trianglenew","levelname":"Cotton Candy",)"
              R"("link":"https://files.example/trianglenew"}]})");
}

}  // namespace
}  // namespace quorvel::test
