// The frame never waits on the network: main-menu frames while the weekly feed's server takes 5 s to answer,
// and while eight level downloads wait on it, against the same frames with nothing in flight. Needs python3
// and openssl (the loopback HTTPS server of the tests).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "RatioReporter.h"
#include "content/Content.h"
#include "engine/Harness.h"
#include "engine/Http.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "game/core/LevelNameData.h"
#include "game/core/SceneNames.h"
#include "game/save/EncryptedPrefs.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/http/CurlHttpClient.h"
#include "weekly/HttpsServer.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 400;  // about two seconds of frames 4 ms apart: well inside the server's five

struct Setup {
    test::TempFolder data;
    test::HttpsServer server;
    engine::MemoryKeyValueStore store;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    std::unique_ptr<platform::CurlHttpClient> client;
    Setup() {
        engine::Log::SetEcho(false);
        engine::Platform::SetPersistentDataPath(data.Path());
        engine::Prefs::SetStore(&store);
        EncryptedPrefs::Init(&cipher);
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
        LevelNameData::Rebuild();
        content::RegisterContent();
        platform::CurlHttpClient::Options options;
        options.extraCaFile = server.CertFile();
        client = std::make_unique<platform::CurlHttpClient>(options);
        server.Put("level", R"({"levelDataBuffer":[0,1,5],"levelWidth":3,"levelHeight":1})");
        std::string entries;
        for (int i = 0; i < 8; ++i)
            entries += std::string(i ? "," : "") + R"({"filename":"slow)" + std::to_string(i) +
                       R"(","levelname":"Slow","link":")" + server.Url("/slow/level?seconds=5&n=" + std::to_string(i)) + "\"}";
        server.Put("feed", R"({"timeBetweenAds":12.0,"adCoinReward":2,"data":[)" + entries + "]}");
    }
    static Setup& Get() {
        static Setup setup;
        return setup;
    }
};

// Runs kFrames main-menu frames; with a URL, a reader fetching it joins the menu first.
void MenuFrames(benchmark::State& state, const std::string& feedUrl, int wantInFlight = 0) {
    Setup& s = Setup::Get();
    if (!s.server.Problem().empty()) {
        state.SkipWithError(s.server.Problem().c_str());
        return;
    }
    for (const auto& e : std::filesystem::directory_iterator(s.data.Path())) std::filesystem::remove_all(e.path());
    engine::Http::SetClient(feedUrl.empty() ? nullptr : s.client.get());
    engine::Harness harness;
    harness.LoadScene(SceneNames::MainMenu);
    WeeklyLevelMetadataReader* reader = nullptr;
    if (!feedUrl.empty()) {
        reader = engine::ActiveScene().CreateObject("BenchReader")->AddComponent<WeeklyLevelMetadataReader>();
        reader->metadataUri = feedUrl;
    }
    // The reader's first frame starts its transfer; with levels to fetch, wait until all are asked for.
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    do {
        harness.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    } while (reader && wantInFlight && s.client->Pending() < wantInFlight && Clock::now() < deadline);
    // Frames at a game's pace (a few ms apart, so that the server really is slow against them), timed alone.
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        harness.Frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds * 1000.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    state.counters["longest_frame_ms"] = longest;
    if (reader && reader->Finished()) state.SkipWithError("the server answered before the frames were measured");
    if (reader) state.counters["transfers_in_flight"] = s.client->Pending();
    engine::Http::SetClient(nullptr);
}

void BM_MenuFrame_NothingInFlight(benchmark::State& state) { MenuFrames(state, ""); }
void BM_MenuFrame_FeedAnswersIn5s(benchmark::State& state) {
    MenuFrames(state, Setup::Get().server.Url("/slow/feed?seconds=5"));
}
void BM_MenuFrame_EightLevelsAnswerIn5s(benchmark::State& state) {
    MenuFrames(state, Setup::Get().server.Url("/files/feed"), 8);
}
BENCHMARK(BM_MenuFrame_NothingInFlight)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_FeedAnswersIn5s)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFrame_EightLevelsAnswerIn5s)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratio("menu frame, feed waiting 5 s / nothing in flight", "BM_MenuFrame_FeedAnswersIn5s/iterations:400/manual_time",
                   "BM_MenuFrame_NothingInFlight/iterations:400/manual_time");
    reporter.Ratio("menu frame, 8 levels waiting 5 s / nothing in flight",
                   "BM_MenuFrame_EightLevelsAnswerIn5s/iterations:400/manual_time", "BM_MenuFrame_NothingInFlight/iterations:400/manual_time");
    benchmark::Shutdown();
    return 0;
}
