// The reader's steps over a scripted HTTP client: the order of storing and downloading, the pacing
// bounds, the fallback to the stored document, and the placement in the first scene.
#include <map>

#include "WeeklyFixture.h"
#include "engine/GameObject.h"

namespace quorvel::test {
namespace {

// Answers each URL from a table one poll after the request; notes what the store held at each request.
class ScriptedClient final : public engine::IHttpClient {
public:
    // Left at its defaults this is a success with an empty body. A network error wins over the
    // code, which is then ignored.
    struct Answer {
        long code = 200;
        std::string body;
        bool networkError = false;
    };
    // The two stored values are copied when the request is made, which lets a test prove that the
    // pacing was stored before the first download began.
    struct Call {
        std::string url;
        std::string coinRewardThen;
        std::string adIntervalThen;
    };

    // Only records and queues; the answer comes with the next Poll. The caller owns the request
    // while the queue keeps a bare pointer to it, so the request must stay alive until that Poll.
    std::unique_ptr<engine::IHttpRequest> Get(const std::string& url, const std::string& path,
                                              const engine::HttpGetOptions& options) override {
        calls.push_back({url, EncryptedPrefs::GetString("CoinReward", "<absent>"),
                         EncryptedPrefs::GetString("AdInterval", "<absent>")});
        auto request = std::make_unique<Request>();
        request->url = url;
        request->path = path;
        request->maxBytes = options.maxBytes;
        waiting.push_back(request.get());
        return request;
    }
    void Poll() override {
        for (Request* r : waiting) {
            // A URL without an entry in the table fails as a network error. Tests switch the
            // network off simply by scripting no answer.
            const auto it = answers.find(r->url);
            const Answer answer = it == answers.end() ? Answer{0, "", true} : it->second;
            r->done = true;
            if (answer.networkError) {
                r->network = true;
                r->error = "no route to " + r->url;
            } else if (answer.code < 200 || answer.code > 299) {
                // An HTTP error carries its code but writes no file, and the network flag stays
                // false, so the two kinds of failure remain distinguishable.
                r->http = true;
                r->code = answer.code;
                r->error = "HTTP " + std::to_string(answer.code);
            } else {
                // The temporary stream closes at the end of this statement, so the file is
                // complete before Poll returns and the reader can see the request as done.
                std::ofstream(r->path, std::ios::binary) << answer.body;
                r->code = answer.code;
            }
        }
        // Each request is answered once. Dropping the pointers here also lets the caller destroy
        // its finished requests before the next Poll.
        waiting.clear();
    }

    std::map<std::string, Answer> answers;
    std::vector<Call> calls;

private:
    struct Request final : engine::IHttpRequest {
        std::string url, path, error;
        std::size_t maxBytes = 0;
        bool done = false, network = false, http = false;
        long code = 0;
        bool IsDone() const override { return done; }
        bool IsNetworkError() const override { return network; }
        bool IsHttpError() const override { return http; }
        long ResponseCode() const override { return code; }
        const std::string& Error() const override { return error; }
    };
    std::vector<Request*> waiting;
};

// Both parts are pasted in as raw JSON, so a test can pass values of the wrong type. The pacing
// must not be empty, or the object would begin with a comma.
std::string Feed(const std::string& pacing, const std::string& entries) {
    return "{" + pacing + ",\"data\":[" + entries + "]}";
}
// For "one" this gives the file name one, the shown name "Level one" and a link ending in /one.
// The name is not escaped, so it must be plain text.
std::string Entry(const std::string& name) {
    return R"({"filename":")" + name + R"(","levelname":"Level )" + name + R"(","link":"https://host/)" + name + "\"}";
}

class Reader : public WeeklyFixture {
protected:
    void SetUp() override {
        WeeklyFixture::SetUp();
        // The base set-up has already run, and its TearDown clears this pointer before the client,
        // a member of the test object, is destroyed.
        engine::Http::SetClient(&client);
    }
    ScriptedClient client;
};

TEST_F(Reader, StoresThePacingBeforeAnyDownloadAndFetchesOnlyTheMissingLevels) {
    client.answers["https://host/feed"] = {200, Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)",
                                                     Entry("one") + "," + Entry("two") + "," + Entry("three"))};
    for (const char* name : {"one", "two", "three"}) client.answers[std::string("https://host/") + name] = {200, kWeeklyLevel};
    // One of the three listed levels is already there, which is why three calls are expected
    // below: the feed, then one and three.
    Write("levels/two", kWeeklyLevel);

    const WeeklyUpdateReport report = Run("https://host/feed");
    EXPECT_EQ(report.feed, WeeklyUpdateReport::Feed::Ok);
    ASSERT_EQ(client.calls.size(), 3u);
    EXPECT_EQ(client.calls[0].url, "https://host/feed");
    // Nothing was stored when the feed was requested, so the values seen at the later calls can
    // only come from this feed.
    EXPECT_EQ(client.calls[0].coinRewardThen, "<absent>");
    // Starts at 1 because call 0 is the feed; the calls after it are level downloads and must find
    // both values in place.
    for (std::size_t i = 1; i < client.calls.size(); ++i) {
        EXPECT_EQ(client.calls[i].coinRewardThen, "5") << client.calls[i].url;
        EXPECT_EQ(client.calls[i].adIntervalThen, "3.5") << client.calls[i].url;
    }
    EXPECT_EQ(client.calls[1].url, "https://host/one");
    EXPECT_EQ(client.calls[2].url, "https://host/three");
    // The scripted client answers in the order of the requests, so the result can be compared in
    // feed order without sorting.
    EXPECT_EQ(report.downloaded, (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(Read("levels/one"), kWeeklyLevel);
    EXPECT_TRUE(engine::Log::Contains("File successfully downloaded and saved to " + DataFile("weeklymetadata")));
    EXPECT_TRUE(engine::Log::Contains("File successfully downloaded and saved to " + DataFile("levels/one")));
}

TEST_F(Reader, AbsurdPacingValuesAreRefusedOneByOneAndTheLevelsStillCome) {
    // The last two fields are the stored texts to expect; "<absent>" means that the value was
    // refused and nothing was written for its key.
    struct Case {
        const char* pacing;
        const char* coinReward;
        const char* adInterval;
    };
    // The cases sit on both sides of each bound: 0 and 10080 minutes pass while -1 and 10081 do
    // not, and 0 and 100 coins pass while -1 and 101 do not. 1e300 is a valid double but too large
    // for a float. In each refused case the other value is good and must still be stored.
    const Case cases[] = {
        {R"("timeBetweenAds":-1,"adCoinReward":5)", "5", "<absent>"},
        {R"("timeBetweenAds":10081,"adCoinReward":5)", "5", "<absent>"},
        {R"("timeBetweenAds":1e300,"adCoinReward":5)", "5", "<absent>"},
        {R"("timeBetweenAds":3.5,"adCoinReward":-1)", "<absent>", "3.5"},
        {R"("timeBetweenAds":3.5,"adCoinReward":101)", "<absent>", "3.5"},
        {R"("timeBetweenAds":10080,"adCoinReward":100)", "100", "10080"},
        {R"("timeBetweenAds":0,"adCoinReward":0)", "0", "0"},
    };
    for (const Case& c : cases) {
        // A refused value leaves the old one in place, so both keys are deleted first; otherwise a
        // result of the previous case would be read as this one's. The level file goes too, so
        // that its download is due again.
        EncryptedPrefs::DeleteKey("CoinReward");
        EncryptedPrefs::DeleteKey("AdInterval");
        std::filesystem::remove(DataFile("levels/one"));
        client.answers["https://host/feed"] = {200, Feed(c.pacing, Entry("one"))};
        client.answers["https://host/one"] = {200, kWeeklyLevel};
        engine::Log::Clear();
        const WeeklyUpdateReport report = Run("https://host/feed");
        EXPECT_EQ(Stored("CoinReward"), c.coinReward) << c.pacing;
        EXPECT_EQ(Stored("AdInterval"), c.adInterval) << c.pacing;
        EXPECT_EQ(report.downloaded, std::vector<std::string>{"one"}) << c.pacing;
        // Derived from the table: true for the coin reward -1, false for the pair 10080 and 100.
        // The comparison therefore also fails if the log reports a refusal for values that were
        // accepted.
        const bool refused = std::string(c.coinReward) == "<absent>" || std::string(c.adInterval) == "<absent>";
        EXPECT_EQ(engine::Log::Contains("is kept"), refused) << c.pacing;
    }
}

TEST_F(Reader, AFailedFetchFallsBackOnTheStoredDocumentAndARefusedOneChangesNothing) {
    const std::string earlier = Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("one"));
    Write("weeklymetadata", earlier);
    // Only the level gets an answer. The feed's address has none, so the client reports a network
    // error for it.
    client.answers["https://host/one"] = {200, kWeeklyLevel};

    // The network is off: the earlier document still drives the pacing and the missing level.
    Run("https://host/feed");
    EXPECT_EQ(reader->Report().feed, WeeklyUpdateReport::Feed::Failed);
    EXPECT_EQ(Stored("CoinReward"), "5");
    EXPECT_EQ(reader->Report().downloaded, std::vector<std::string>{"one"});
    EXPECT_EQ(reader->metadataPath, DataFile("weeklymetadata"));

    // A document that arrives but does not read as a feed: nothing stored, no download, the old file kept.
    EncryptedPrefs::DeleteKey("CoinReward");
    // The level is due again and the coin key is gone, so a fallback on the earlier document would
    // show both as a stored 5 and as a second request.
    std::filesystem::remove(DataFile("levels/one"));
    // The interval is valid and only the reward has the wrong type, yet the whole document is
    // refused. A number out of range, by contrast, costs only that one value.
    client.answers["https://host/feed"] = {200, R"({"timeBetweenAds":3.5,"adCoinReward":"lots","data":[]})"};
    client.calls.clear();
    Run("https://host/feed");
    EXPECT_EQ(reader->Report().feed, WeeklyUpdateReport::Feed::Refused);
    EXPECT_EQ(Stored("CoinReward"), "<absent>");
    // The single call is the feed itself: a refused document, unlike a failed fetch, does not lead
    // back to the stored one.
    EXPECT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(Read("weeklymetadata"), earlier);
    EXPECT_EQ(TemporaryFiles(), 0);
}

// The folder keeps exactly the listed levels: after a feed that arrived, files of levels it no longer lists
// go (the editor's NAME.txt levels stay), and a listed file the level reader refuses is fetched again. A
// failed fetch removes nothing.
TEST_F(Reader, TheFolderKeepsTheListedLevelsAndFetchesADamagedOneAgain) {
    Write("levels/old", kWeeklyLevel);
    Write("levels/kept", kWeeklyLevel);
    Write("levels/damaged", "{\"levelDataBuffer\":[1,1");
    Write("levels/Mine.txt", kWeeklyLevel);
    const std::string feed = Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("kept") + "," + Entry("damaged"));
    client.answers["https://host/damaged"] = {200, kWeeklyLevel};

    Write("weeklymetadata", feed);
    Run("https://host/feed");  // no answer: the fetch fails
    EXPECT_EQ(reader->Report().feed, WeeklyUpdateReport::Feed::Failed);
    EXPECT_TRUE(std::filesystem::exists(DataFile("levels/old"))) << "a failed fetch removes nothing";
    EXPECT_EQ(reader->Report().downloaded, std::vector<std::string>{"damaged"});

    Write("levels/damaged", "garbage");
    client.answers["https://host/feed"] = {200, feed};
    client.calls.clear();
    const WeeklyUpdateReport report = Run("https://host/feed");
    EXPECT_EQ(report.feed, WeeklyUpdateReport::Feed::Ok);
    EXPECT_EQ(report.downloaded, std::vector<std::string>{"damaged"});
    EXPECT_EQ(Read("levels/damaged"), kWeeklyLevel);
    EXPECT_EQ(report.removed, 1);
    EXPECT_FALSE(std::filesystem::exists(DataFile("levels/old")));
    EXPECT_TRUE(std::filesystem::exists(DataFile("levels/Mine.txt")));
    EXPECT_EQ(client.calls.size(), 2u) << "the good listed file is not fetched again";
}

// A level body of exactly the size cap is taken; one byte more is refused and nothing is stored.
TEST_F(Reader, ALevelBodyExactlyAtTheCapIsTakenAndOneByteMoreIsNot) {
    client.answers["https://host/feed"] = {200, Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("at") + "," + Entry("over"))};
    const std::string level(kWeeklyLevel);
    client.answers["https://host/at"] = {200, level + std::string(WeeklyLevelMetadataReader::kLevelByteCap - level.size(), ' ')};
    client.answers["https://host/over"] = {200, level + std::string(WeeklyLevelMetadataReader::kLevelByteCap + 1 - level.size(), ' ')};
    const WeeklyUpdateReport report = Run("https://host/feed");
    EXPECT_EQ(report.downloaded, std::vector<std::string>{"at"});
    EXPECT_EQ(report.failed, std::vector<std::string>{"over"});
    EXPECT_EQ(Read("levels/at").size(), WeeklyLevelMetadataReader::kLevelByteCap);
    EXPECT_FALSE(Exists("levels/over"));
}

// A run that ended mid-download (killed, power cut) left its temporary files; the next start clears them.
TEST_F(Reader, TemporaryFilesOfAnEndedRunAreClearedAtTheNextStart) {
    Write(".download-AbC123", "half a feed");
    Write("levels/.download-XyZ789", "half a level");
    // Also hidden, but without the download prefix: clearing must go by the prefix and not take
    // every file with a leading dot.
    Write("levels/.kept", "not ours");
    // No answer is scripted, so the fetch fails; the clearing must not depend on a feed arriving.
    Run("https://host/feed");
    EXPECT_EQ(TemporaryFiles(), 0);
    EXPECT_TRUE(Exists("levels/.kept"));
}

// A run without a window has no client: nothing is fetched, and what earlier runs stored stays as it was.
TEST_F(Reader, WithoutANetworkClientNothingIsFetchedOrChanged) {
    Write("weeklymetadata", Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("one")));
    // Undoes what SetUp did, after the stored document has been put in place.
    engine::Http::SetClient(nullptr);
    const WeeklyUpdateReport report = Run("https://host/feed");
    EXPECT_EQ(report.feed, WeeklyUpdateReport::Feed::Failed);
    // The document on disk says 5, but without a client it is not applied, unlike after a failed
    // fetch.
    EXPECT_EQ(Stored("CoinReward"), "<absent>");
    EXPECT_TRUE(report.downloaded.empty() && report.failed.empty());
    // Compares the whole log, so any further line, such as one about the level that is not on
    // disk, would fail the test.
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"No network in this run; the weekly feed is not fetched"});
}

TEST_F(Reader, WithNoDocumentAtAllNothingIsStoredAndThePackStaysEmpty) {
    Run("https://host/feed");
    EXPECT_EQ(reader->Report().feed, WeeklyUpdateReport::Feed::Failed);
    EXPECT_EQ(Stored("CoinReward"), "<absent>");
    EXPECT_EQ(Stored("AdInterval"), "<absent>");
    EXPECT_FALSE(Exists("weeklymetadata"));
    NextCase();  // the next start
    EXPECT_EQ(LevelNameData::Instance().weeklyLevels.Count(), 0);
}

// Removing an entry drops the level from the pack at the next start; its file goes, its score stays.
TEST_F(Reader, TheNextStartBuildsThePackFromTheNewDocument) {
    client.answers["https://host/one"] = {200, kWeeklyLevel};
    client.answers["https://host/two"] = {200, kWeeklyLevel};
    client.answers["https://host/feed"] = {200, Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("one") + "," + Entry("two"))};
    Run("https://host/feed");
    EXPECT_EQ(LevelNameData::Instance().weeklyLevels.Count(), 0);  // this run's catalogue was built before
    NextCase();  // the next start
    ASSERT_EQ(LevelNameData::Instance().weeklyLevels.Count(), 2);
    EXPECT_EQ(LevelNameData::Instance().weeklyLevels.At(1)->second, "Level two");
    EncryptedPrefs::SetString("one", R"({"levelIndex":0,"movesTaken":3,"timeTaken":2.0,"levelPack":4})");

    client.answers["https://host/feed"] = {200, Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", Entry("two"))};
    Run("https://host/feed");
    NextCase();
    ASSERT_EQ(LevelNameData::Instance().weeklyLevels.Count(), 1);
    EXPECT_EQ(LevelNameData::Instance().weeklyLevels.KeyAt(0), "two");
    EXPECT_FALSE(Exists("levels/one"));
    EXPECT_NE(Stored("one"), "<absent>");
}

TEST_F(Reader, IsPlacedOnceARunOnAnObjectThatOutlivesTheFirstScene) {
    client.answers["https://host/feed"] = {200, Feed(R"("timeBetweenAds":3.5,"adCoinReward":5)", "")};
    WeeklyLevelMetadataReader::DefaultFeedAddress() = "https://host/feed";
    engine::Harness h;
    engine::SceneManager::Register("First", [](engine::Scene& scene) { PlaceWeeklyReader(scene); });
    engine::SceneManager::Register("Next", [](engine::Scene&) {});
    h.LoadScene("First");
    auto* placed = engine::ActiveScene().FindObjectOfType<WeeklyLevelMetadataReader>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->metadataUri, "https://host/feed");
    h.LoadScene("Next");
    EXPECT_EQ(engine::ActiveScene().FindObjectOfType<WeeklyLevelMetadataReader>(), placed);
    h.LoadScene("First");  // built again: still the one reader
    EXPECT_EQ(engine::ActiveScene().FindObjectsOfType<WeeklyLevelMetadataReader>().size(), 1u);
    h.Frames(3);
    EXPECT_TRUE(placed->Finished());
    EXPECT_EQ(Stored("CoinReward"), "5");
    WeeklyLevelMetadataReader::DefaultFeedAddress().clear();
}

}  // namespace
}  // namespace quorvel::test
