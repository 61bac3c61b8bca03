// "quorvel weekly update|list": the weekly feed without a window, for authors, self-hosters and tests.
#include "app/WeeklyCommands.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Startup.h"
#include "engine/Harness.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "leveldoc/Level.h"
#include "game/core/LevelNameData.h"
#include "game/flow/SceneDoor.h"
#include "game/weekly/WeeklyLevelMetadataReader.h"
#include "platform/BuildSettings.h"
#include "platform/http/CurlHttpClient.h"

namespace quorvel::app {

namespace {

constexpr const char* kUsage =
    "usage: quorvel weekly update [--data-dir DIR] [--feed URL] [--ca-file PEM]\n"
    "       quorvel weekly list [--data-dir DIR]\n"
    "  update  fetches the weekly feed once, stores its advert pacing, downloads the missing levels and\n"
    "          prints one line of JSON: {\"feed\":\"ok\"|\"failed\"|\"refused\",\"stored\":{\"CoinReward\":..,\n"
    "          \"AdInterval\":..},\"downloaded\":[..],\"refused\":[{\"filename\":..,\"why\":..}],\"failed\":[..]}\n"
    "  list    prints the Weekly pack as the game builds it at start-up\n"
    "  --data-dir DIR  the game's data folder (default: the per-user folder)\n"
    "  --feed URL      an https:// feed address instead of the build's (the default build has none)\n"
    "  --ca-file PEM   trust the certificates in PEM too, for this run (verification stays on)\n";

int UsageError(const std::string& why) {
    engine::Log::SetProgram("quorvel weekly");
    engine::Log::Error(why);
    std::fputs(kUsage, stderr);
    return 2;
}

int Failed(const std::string& why) {
    engine::Log::SetProgram("quorvel weekly");
    engine::Log::Error(why);
    return 1;
}

// Names come from the network: any bytes must still print as valid JSON (bad UTF-8 becomes U+FFFD).
std::string Text(const std::string& s) {
    // Dumping with the replace handler and parsing the result back gives a string of valid UTF-8.
    // The library's default handler would throw on a bad byte instead.
    return nlohmann::json::parse(nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .get<std::string>();
}

template <class Json>
std::string Line(const Json& j) {
    // An indent of -1 puts the whole document on one line. The replace handler is needed here too,
    // for strings that did not go through Text, such as the reasons for refusals.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Every value other than Ok and Refused is reported as failed.
const char* FeedWord(WeeklyUpdateReport::Feed feed) {
    switch (feed) {
        case WeeklyUpdateReport::Feed::Ok: return "ok";
        case WeeklyUpdateReport::Feed::Refused: return "refused";
        default: return "failed";
    }
}

std::string ReportLine(const WeeklyUpdateReport& r) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["feed"] = FeedWord(r.feed);
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    // A value that was not stored prints as null, so both keys are present whatever the update
    // achieved.
    stored["CoinReward"] = r.storedCoinReward ? nlohmann::json(*r.storedCoinReward) : nlohmann::json();
    // The float as the store writes it (shortest text that reads back the same).
    stored["AdInterval"] =
        r.storedAdInterval ? nlohmann::json::parse(FormatFloat(*r.storedAdInterval)) : nlohmann::json();
    j["stored"] = stored;
    // Each list is created before it is filled, so an empty one prints as [] and not as null.
    j["downloaded"] = nlohmann::ordered_json::array();
    for (const auto& k : r.downloaded) j["downloaded"].push_back(Text(k));
    j["refused"] = nlohmann::ordered_json::array();
    for (const auto& [name, why] : r.refused) {
        nlohmann::ordered_json entry;
        entry["filename"] = Text(name);
        entry["why"] = why;
        j["refused"].push_back(entry);
    }
    j["failed"] = nlohmann::ordered_json::array();
    for (const auto& k : r.failed) j["failed"].push_back(Text(k));
    return Line(j);
}

// The game's own start-up on the data folder, without the music (nothing is played here).
bool Begin(Startup& startup, const std::string& dataDir, std::string* error) {
    // inMemory stays false, so the command works on the same store as the game. While another copy
    // holds that store, Begin fails and the command exits with 1.
    StartupOptions start;
    start.dataDir = dataDir;
    start.music = false;
    return startup.Begin(start, error);
}

int Update(const std::string& dataDir, const std::string& feed, const std::string& caFile) {
    Startup startup;
    std::string error;
    if (!Begin(startup, dataDir, &error)) return Failed(error);

    platform::CurlHttpClient::Options httpOptions;
    httpOptions.extraCaFile = caFile;
    platform::CurlHttpClient client(httpOptions);
    if (!client.Ready(&error)) return Failed(error);
    engine::Http::SetClient(&client);

    engine::Harness harness;
    engine::SceneManager::Register("WeeklyUpdate", [&](engine::Scene& scene) {
        auto* reader = scene.CreateObject("WeeklyLevelMetadataReader")->AddComponent<WeeklyLevelMetadataReader>();
        reader->metadataUri = feed;
    });
    SceneDoor::GoNow("WeeklyUpdate");
    auto* reader = engine::ActiveScene().FindObjectOfType<WeeklyLevelMetadataReader>();
    // Every transfer ends within the client's timeouts, so this loop does too.
    while (reader && !reader->Finished()) {
        harness.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string line = reader ? ReportLine(reader->Report()) : std::string("{\"feed\":\"failed\"}");
    const bool fetched = reader && reader->Report().feed == WeeklyUpdateReport::Feed::Ok;
    engine::SceneManager::Reset();
    engine::Http::SetClient(nullptr);
    std::printf("%s\n", line.c_str());
    // The line says what happened; the status says whether the feed came, for scripts that run this.
    return fetched ? 0 : 1;
}

// Needs no HTTP client, as it only reads what is already in the data folder. Start-up has to come
// first: the catalogue builds the Weekly pack from the feed stored there.
int List(const std::string& dataDir) {
    Startup startup;
    std::string error;
    if (!Begin(startup, dataDir, &error)) return Failed(error);
    const std::filesystem::path levels = std::filesystem::path(startup.DataDir()) / "levels";
    nlohmann::ordered_json out;
    out["pack"] = "Weekly";
    out["levels"] = nlohmann::ordered_json::array();
    for (const auto& [key, name] : LevelNameData::Instance().GetLevelPack(LevelPack::Weekly).Entries()) {
        std::error_code ec;
        nlohmann::ordered_json level;
        level["key"] = Text(key);
        level["name"] = Text(name);
        // The file is looked up by the raw key, while Text is applied only to what is printed.
        // With the error code overload, a missing folder or file gives false instead of an
        // exception.
        level["downloaded"] = std::filesystem::is_regular_file(levels / key, ec);
        out["levels"].push_back(level);
    }
    std::printf("%s\n", Line(out).c_str());
    return 0;
}

}  // namespace

int RunWeeklyCommand(const std::vector<std::string>& argsIn) {
    std::vector<std::string> args(argsIn);
    if (!args.empty() && args.front() == "weekly") args.erase(args.begin());
    if (args.empty()) return UsageError("give a command: update or list");
    const std::string command = args.front();
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command != "update" && command != "list") return UsageError("unknown command \"" + command + "\"");

    std::string dataDir, feed = platform::build::WeeklyFeedUrl(), caFile;
    bool feedGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--data-dir" || (command == "update" && (a == "--feed" || a == "--ca-file"));
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!takesValue) return UsageError("unknown argument \"" + a + "\"");
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            return UsageError(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--data-dir") dataDir = v;
        if (a == "--feed") {
            feed = v;
            feedGiven = true;
        }
        if (a == "--ca-file") caFile = v;
    }
    if (feedGiven && feed.rfind("https://", 0) != 0) return UsageError("--feed needs an https:// address");
    if (command == "update" && feed.empty())
        return UsageError("this build has no weekly feed address; give one with --feed URL");
    if (!caFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(caFile, ec)) return UsageError("--ca-file " + caFile + " is not a file");
    }

    // Log lines go to stderr, errors only (unless --verbose); stdout carries the one result line.
    engine::Log::SetProgram("quorvel weekly");
    if (!engine::Log::Verbose()) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);
    return command == "update" ? Update(dataDir, feed, caFile) : List(dataDir);
}

}  // namespace quorvel::app
