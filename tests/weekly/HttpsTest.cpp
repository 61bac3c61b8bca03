// The reader and the libcurl client against a real HTTPS server on loopback: the happy path, the next
// start, the network off, and a table of hostile answers that must each be refused with nothing replaced.
#include <algorithm>

#include "HttpsServer.h"
#include "WeeklyFixture.h"
#include "engine/Resources.h"
#include "game/core/LevelData.h"
#include "game/flow/LevelManager.h"
#include "platform/http/CurlHttpClient.h"

namespace quorvel::test {
namespace {

// Runs the weekly reader through the real libcurl client against one loopback server that all
// tests of this suite share. The suite set-up starts the server; the set-up of each test builds a
// fresh client, gives it to the engine and empties the server's request list. Most tests put
// bodies on the server, compose a feed with Entry and Feed, pass its address to the base class's
// Run, and compare the report with the files, stored values, log lines and requests that result.
// The last test leaves the reader out and polls the client itself.
class Https : public WeeklyFixture {
protected:
    static void SetUpTestSuite() { server = new HttpsServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        // A fatal failure here skips the test body, while TearDown still runs; its resets accept
        // the client and harness that were never made.
        ASSERT_EQ(server->Problem(), "");
        WeeklyFixture::SetUp();
        // Short clocks so that the hostile cases end quickly; the game's own are longer.
        platform::CurlHttpClient::Options options;
        // Makes the loopback server's certificate verifiable for this client alone. Addresses from
        // UntrustedUrl still fail, which the table of hostile answers relies on.
        options.extraCaFile = server->CertFile();
        options.connectTimeoutMs = 3000;
        options.totalTimeoutMs = 3000;
        client = std::make_unique<platform::CurlHttpClient>(options);
        ASSERT_TRUE(client->Ready());
        // The engine gets a bare pointer and the fixture keeps ownership, so the client must
        // outlive everything that fetches through the engine.
        engine::Http::SetClient(client.get());
        // The server outlives each test, so requests of an earlier one would otherwise count in
        // checks such as the exact 10 in the last test.
        server->ForgetRequests();
    }
    void TearDown() override {
        // The base class goes first: it destroys the harness and clears the engine's client
        // pointer. Freeing the client before that would leave the engine holding a dangling
        // pointer.
        WeeklyFixture::TearDown();
        client.reset();
    }

    static std::string Entry(const std::string& name, const std::string& link) {
        return R"({"filename":)" + nlohmann::json(name).dump() + R"(,"levelname":)" +
               nlohmann::json("Level " + name).dump() + R"(,"link":")" + link + "\"}";
    }
    // The pacing is raw JSON members without braces, so a test can choose its own values. An empty
    // entry list with the default pacing gives {"timeBetweenAds":3.5,"adCoinReward":5,"data":[]}.
    static std::string Feed(const std::vector<std::string>& entries, const char* pacing = R"("timeBetweenAds":3.5,"adCoinReward":5)") {
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ",") + e;
        return std::string("{") + pacing + ",\"data\":[" + list + "]}";
    }
    // Keeps the paths that begin with /files/lv, which leaves out the feed's own request. Sorting
    // is needed because parallel transfers may reach the server in any order.
    std::vector<std::string> LevelRequests() const {
        std::vector<std::string> paths;
        for (const auto& p : server->Requests())
            if (p.rfind("/files/lv", 0) == 0) paths.push_back(p);
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    static HttpsServer* server;
    std::unique_ptr<platform::CurlHttpClient> client;
};

HttpsServer* Https::server = nullptr;

TEST_F(Https, FetchesTheFeedStoresThePacingAndDownloadsExactlyTheMissingLevels) {
    server->Put("lva", kWeeklyLevel);
    server->Put("lvb", kWeeklyLevel);
    server->Put("lvc", kWeeklyLevel);
    const std::string feed = Feed({Entry("lva", server->Url("/files/lva")), Entry("lvb", server->Url("/files/lvb")),
                                   Entry("lvc", server->Url("/files/lvc"))});
    server->Put("feed", feed);
    Write("levels/lvb", kWeeklyLevel);

    const WeeklyUpdateReport report = Run(server->Url("/files/feed"));
    EXPECT_EQ(report.feed, WeeklyUpdateReport::Feed::Ok);
    EXPECT_EQ(Read("weeklymetadata"), feed);  // byte for byte as received
    EXPECT_EQ(Stored("CoinReward"), "5");
    EXPECT_EQ(Stored("AdInterval"), "3.5");
    EXPECT_EQ(LevelRequests(), (std::vector<std::string>{"/files/lva", "/files/lvc"}));
    EXPECT_EQ(Read("levels/lva"), kWeeklyLevel);
    EXPECT_EQ(Read("levels/lvc"), kWeeklyLevel);
    EXPECT_EQ(TemporaryFiles(), 0);

    // The next start builds the Weekly pack from the stored document, and its levels play.
    NextCase();
    const LevelMap& weekly = LevelNameData::Instance().GetLevelPack(LevelPack::Weekly);
    ASSERT_EQ(weekly.Count(), 3);
    EXPECT_EQ(weekly.KeyAt(2), "lvc");
    engine::SceneManager::Register("GameMobile", [](engine::Scene&) {});
    LevelManager::Instance().Pack = LevelPack::Weekly;
    LevelManager::Instance().ChangeLevel(2);
    EXPECT_EQ(LevelData::Instance().LevelWidth, 3);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelName(), "Level lvc");
    NextCase();

    // The network off (nothing listens at the address): the earlier document keeps its values and levels.
    EncryptedPrefs::SetInt("CoinReward", 9);
    const WeeklyUpdateReport offline = Run("https://127.0.0.1:1/weeklymetadata");
    EXPECT_EQ(offline.feed, WeeklyUpdateReport::Feed::Failed);
    EXPECT_EQ(Read("weeklymetadata"), feed);
    EXPECT_EQ(Stored("CoinReward"), "5");
    EXPECT_TRUE(offline.downloaded.empty());
    NextCase();
    EXPECT_EQ(LevelNameData::Instance().GetLevelPack(LevelPack::Weekly).Count(), 3);
}

// Each answer is refused within the client's clocks, the stored document and values stay, no file is left
// half-written. The earlier document lists only a level that is already there, so no download follows.
TEST_F(Https, HostileFeedAnswersAreRefusedWithNothingReplaced) {
    // Its pacing equals the values that the loop stores before each case, so applying it again
    // after a failed fetch changes nothing. Nothing listens at the level's address, so an
    // attempted download would end up in the report's failed list.
    const std::string earlier = Feed({Entry("lvkeep", "https://127.0.0.1:1/lvkeep")}, R"("timeBetweenAds":3.5,"adCoinReward":5)");
    server->Put("notjson", "<html>Service moved</html>");
    server->Put("nofields", R"({"timeBetweenAds":3.5,"data":[]})");
    server->Put("wrongtype", R"({"timeBetweenAds":"soon","adCoinReward":5,"data":[]})");
    // A well-formed feed with a different pacing: if a plain HTTP route to it were followed, the
    // stored values would turn to 1 and the document would be replaced.
    server->Put("feed", Feed({}, R"("timeBetweenAds":1.0,"adCoinReward":1)"));
    struct Case {
        const char* what;
        std::string url;
        // Failed means that the transfer delivered no usable answer; Refused means that a body
        // arrived but did not read as a feed.
        WeeklyUpdateReport::Feed outcome;
    };
    // The oversized body comes twice because a client can turn down an announced length at once,
    // but without one it has to count the bytes as they arrive.
    const Case cases[] = {
        {"redirect to file://", server->Url("/redirect?to=file:///etc/passwd"), WeeklyUpdateReport::Feed::Failed},
        {"downgrade to http://", server->Url("/redirect?to=" + server->PlainUrl("/files/feed")), WeeklyUpdateReport::Feed::Failed},
        {"http:// from the start", server->PlainUrl("/files/feed"), WeeklyUpdateReport::Feed::Failed},
        {"redirect loop", server->Url("/loop/0"), WeeklyUpdateReport::Feed::Failed},
        {"slow drip", server->Url("/drip"), WeeklyUpdateReport::Feed::Failed},
        {"oversized body", server->Url("/big?bytes=70000"), WeeklyUpdateReport::Feed::Failed},
        {"oversized body, no length", server->Url("/big?bytes=70000&length=no"), WeeklyUpdateReport::Feed::Failed},
        {"cut off mid-way", server->Url("/cut/feed"), WeeklyUpdateReport::Feed::Failed},
        {"untrusted certificate", server->UntrustedUrl("/files/feed"), WeeklyUpdateReport::Feed::Failed},
        {"404", server->Url("/status/404"), WeeklyUpdateReport::Feed::Failed},
        {"500", server->Url("/status/500"), WeeklyUpdateReport::Feed::Failed},
        {"not JSON", server->Url("/files/notjson"), WeeklyUpdateReport::Feed::Refused},
        {"a field missing", server->Url("/files/nofields"), WeeklyUpdateReport::Feed::Refused},
        {"a field of the wrong type", server->Url("/files/wrongtype"), WeeklyUpdateReport::Feed::Refused},
    };
    for (const Case& c : cases) {
        // Everything a case could damage is written afresh, so a failure in one case does not
        // spill into the next.
        Write("weeklymetadata", earlier);
        Write("levels/lvkeep", kWeeklyLevel);
        EncryptedPrefs::SetInt("CoinReward", 5);
        EncryptedPrefs::SetFloat("AdInterval", 3.5f);
        engine::Log::Clear();
        // The bound of 20 seconds lies well above the client's own 3 seconds, so reaching it means
        // that the client's clocks did not end the transfer.
        const WeeklyUpdateReport report = Run(c.url, 20);
        EXPECT_EQ(report.feed, c.outcome) << c.what;
        EXPECT_EQ(Read("weeklymetadata"), earlier) << c.what;
        EXPECT_EQ(Stored("CoinReward"), "5") << c.what;
        EXPECT_EQ(Stored("AdInterval"), "3.5") << c.what;
        EXPECT_TRUE(report.downloaded.empty() && report.failed.empty()) << c.what;
        EXPECT_EQ(TemporaryFiles(), 0) << c.what;
        // The log was cleared before the run, so whatever it holds comes from this case: a refusal
        // must leave a trace.
        EXPECT_FALSE(engine::Log::Lines().empty()) << c.what;
    }
    // Only HTTPS ever reached the server: neither the downgrade nor the plain address was fetched.
    for (const auto& p : server->Requests()) EXPECT_NE(p, "/files/feed") << "fetched over http://";
}

TEST_F(Https, HostileLevelAnswersAndFileNamesAreRefusedOneByOne) {
    server->Put("lvgood", kWeeklyLevel);
    // This is proper JSON, and its two cells match a width of 2 and a height of 1, so neither a
    // syntax check nor a count of cells would turn it down.
    server->Put("lvnotlevel", R"({"levelDataBuffer":[1,99],"levelWidth":2,"levelHeight":1})");
    // Leading blanks are legal in JSON and a good level follows them, so only the size, a little
    // over 300 KiB, can be the reason for refusal.
    server->Put("lvbig", std::string(300 * 1024, ' ') + kWeeklyLevel);
    const std::string link = server->Url("/files/lvgood");
    // The first six names are bad in form and all link to the good level, so fetching any of them
    // would raise its request count. The NUL name needs its length of 6 spelled out, or the string
    // would end after "lv". The second lvgood is refused as a duplicate.
    const std::string feed = Feed({
        Entry("../x", link), Entry("/etc/x", link), Entry("a/b", link), Entry(".hidden", link), Entry("", link),
        Entry(std::string("lv\0nul", 6), link), Entry("lvgood", link), Entry("lvgood", server->Url("/files/lvbig")),
        Entry("lvnotlevel", server->Url("/files/lvnotlevel")), Entry("lvbig", server->Url("/files/lvbig")),
        Entry("lvcut", server->Url("/cut/lvgood")), Entry("lv404", server->Url("/status/404")),
        Entry("lvdown", server->Url("/redirect?to=" + server->PlainUrl("/files/lvgood"))),
        Entry("lvplain", server->PlainUrl("/files/lvgood")),
    });
    server->Put("feed", feed);

    const WeeklyUpdateReport report = Run(server->Url("/files/feed"));
    EXPECT_EQ(report.feed, WeeklyUpdateReport::Feed::Ok);
    std::vector<std::string> refused;
    for (const auto& [name, why] : report.refused) refused.push_back(name);
    // Names are judged in feed order, so this list is compared unsorted; the failed list is sorted
    // first because transfers may end in any order.
    EXPECT_EQ(refused, (std::vector<std::string>{"../x", "/etc/x", "a/b", ".hidden", "", std::string("lv\0nul", 6), "lvgood"}));
    EXPECT_EQ(report.downloaded, std::vector<std::string>{"lvgood"});
    std::vector<std::string> failed = report.failed;
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (std::vector<std::string>{"lv404", "lvbig", "lvcut", "lvdown", "lvnotlevel", "lvplain"}));
    // Only the good level reached the disk, and only inside the levels folder.
    std::vector<std::string> files;
    // Walks the whole data folder, so a file written outside levels would show too. Names starting
    // with store.db belong to the key-value store, including the side files SQLite may keep next
    // to it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(data.Path()))
        if (e.is_regular_file() && e.path().filename().string().rfind("store.db", 0) != 0)
            files.push_back(std::filesystem::relative(e.path(), data.Path()).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"levels/lvgood", "weeklymetadata"}));
    EXPECT_EQ(Read("levels/lvgood"), kWeeklyLevel);
    // The refused names were never fetched: the one good link was asked for once.
    const auto requests = server->Requests();
    // The links of lvdown and lvplain lead to this same path over plain HTTP, so a count of 1
    // rules those fetches out as well.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "/files/lvgood"), 1);
    // Six, though seven names were refused: the duplicate lvgood has a valid name and is not
    // logged with these words.
    EXPECT_EQ(engine::Log::Count("refused: the file name"), 6);
}

// However many levels a feed lists, at most four transfers run at once; the rest wait their turn.
TEST_F(Https, TransfersBeyondTheBoundWaitTheirTurn) {
    // Declared before the requests, so it is destroyed after them and their target folder exists
    // as long as they do.
    TempFolder out;
    std::vector<std::unique_ptr<engine::IHttpRequest>> requests;
    server->Put("lvslow", kWeeklyLevel);
    // Ten transfers of about half a second, four at a time, take three rounds (4, 4, 2) or some
    // 1.5 seconds, which stays below the client's total timeout of 3 seconds.
    for (int i = 0; i < 10; ++i)
        requests.push_back(client->Get(server->Url("/slow/lvslow?seconds=0.5&n=" + std::to_string(i)),
                                       out.File("f" + std::to_string(i)), {}));
    std::size_t mostSeen = 0;
    const auto start = std::chrono::steady_clock::now();
    auto allDone = [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }); };
    while (!allDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        client->Poll();
        // The server counts a request on arrival; finished ones have left, so arrivals minus finished
        // is what runs at once.
        const std::size_t arrived = server->Requests().size();
        const std::size_t finished = static_cast<std::size_t>(
            std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }));
        // The minimum keeps the unsigned subtraction from wrapping: with 3 arrivals and 4
        // finished, say because one failed before reaching the server, the result is 0 and not a
        // huge number.
        mostSeen = std::max(mostSeen, arrived - std::min(arrived, finished));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(allDone());
    EXPECT_LE(mostSeen, 4u);
    for (const auto& r : requests) EXPECT_FALSE(r->IsNetworkError() || r->IsHttpError()) << r->Error();
    // Ten arrivals for ten requests: waiting in the queue neither lost a transfer nor sent one
    // twice.
    EXPECT_EQ(server->Requests().size(), 10u);
}

}  // namespace
}  // namespace quorvel::test
