// The weekly feed at start-up: fetch, store the pacing, download what is missing; all in routines that
// poll the HTTP client once a frame, so the frame never waits on the network.
#include "game/weekly/WeeklyLevelMetadataReader.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "leveldoc/Level.h"
#include "leveldoc/PlainName.h"
#include "game/save/EncryptedPrefs.h"
#include "game/weekly/WeeklyDownload.h"
#include "leveldoc/WeeklyMetaMaster.h"

namespace quorvel {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Brings the weekly feed and its levels to disk at start-up. UpdateMetadata downloads the feed
// document, then ReadMetadata reads it from disk, stores the accepted pacing values and starts one
// DownloadMissingLevel routine for each new level. After a network or HTTP failure the document
// stored earlier is read instead; a refused document ends the run's work. Results gather in
// report_, while feedStepDone_ and levelsRunning_ track progress. PlaceWeeklyReader adds the
// reader once, on an object kept across scene loads.
bool FeedUsable(const std::string& body, std::string* why) { return ParseWeeklyFeed(body, why).has_value(); }

// The level parser itself is the test, so a body that does not parse never becomes a level file;
// why carries the parser's reason into the download's error.
bool LevelUsable(const std::string& body, std::string* why) { return ParseLevel(body, why).has_value(); }

// A name from the feed, shown safely in a log line whatever bytes it holds.
std::string Shown(const std::string& name) {
    // The result is a quoted JSON string with control characters escaped, so a line break in a
    // name cannot split the log line. Without the replace handler, dump throws on invalid UTF-8.
    return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Expects a name that IsPlainFileName has turned down; the last line is simply what remains. The
// first match wins, so "../a" is reported for its separator, not its dot. The empty test must come
// first, as front() needs a character.
std::string RefusalOf(const std::string& name) {
    if (name.empty()) return "is empty";
    if (name.find('\0') != std::string::npos) return "holds a NUL byte";
    if (name.find_first_of("/\\") != std::string::npos) return "holds a path separator";
    if (name.front() == '.') return "starts with a dot";
    if (name.size() > kMaxPlainNameBytes) return "is longer than 64 bytes";
    return "holds a character other than letters, digits, '_', '-' and '.'";
}

}  // namespace

// Has to be set before PlaceWeeklyReader creates the component, because the constructor takes
// metadataUri from here.
std::string& WeeklyLevelMetadataReader::DefaultFeedAddress() {
    static std::string address;
    return address;
}

WeeklyLevelMetadataReader::WeeklyLevelMetadataReader() : metadataUri(DefaultFeedAddress()) {}
WeeklyLevelMetadataReader::~WeeklyLevelMetadataReader() = default;

void WeeklyLevelMetadataReader::Start() { StartRoutine(UpdateMetadata()); }

engine::Routine WeeklyLevelMetadataReader::UpdateMetadata() {
    const std::string folder = engine::Platform::PersistentDataPath();
    const std::string path = (fs::path(folder) / "weeklymetadata").string();
    if (metadataUri.empty()) {
        // A build without a feed address (the default one) never touches the network.
        Log::Info("No weekly feed address is set up; the weekly feed is not fetched");
        report_.feed = WeeklyUpdateReport::Feed::Failed;
        feedStepDone_ = true;
        co_return;
    }
    if (!engine::Http::Client()) {
        // Runs without a window have no network: nothing is fetched, and nothing stored changes.
        Log::Info("No network in this run; the weekly feed is not fetched");
        report_.feed = WeeklyUpdateReport::Feed::Failed;
        feedStepDone_ = true;
        co_return;
    }
    WeeklyDownload::RemoveLeftovers(folder);
    WeeklyDownload::RemoveLeftovers((fs::path(folder) / "levels").string());
    {
        WeeklyDownload feed(engine::Http::Client(), metadataUri, path, kFeedByteCap, FeedUsable);
        while (feed.Update() == WeeklyDownload::Outcome::Pending) {
            engine::Http::PollOncePerFrame();
            co_await engine::NextFrame{};
        }
        switch (feed.Update()) {
            case WeeklyDownload::Outcome::Saved:
                report_.feed = WeeklyUpdateReport::Feed::Ok;
                Log::Info("File successfully downloaded and saved to " + path);
                break;
            case WeeklyDownload::Outcome::Refused:
                // A bad document changes nothing: not even the one stored before is read again.
                report_.feed = WeeklyUpdateReport::Feed::Refused;
                Log::Error("The weekly feed was refused; " + feed.Error());
                metadataPath = path;
                feedStepDone_ = true;
                co_return;
            default:
                report_.feed = WeeklyUpdateReport::Feed::Failed;
                Log::Error(feed.Error());
                break;
        }
    }
    metadataPath = path;
    ReadMetadata();
    feedStepDone_ = true;
}

void WeeklyLevelMetadataReader::ReadMetadata() {
    std::error_code ec;
    if (metadataPath.empty() || !fs::is_regular_file(metadataPath, ec)) {
        Log::Info("There is no weekly feed document yet; the Weekly pack stays empty");
        return;
    }
    std::string why;
    const std::optional<std::string> text = ReadRegularFile(metadataPath, kFeedByteCap, &why);
    const std::optional<WeeklyMetaMaster> feed = text ? ParseWeeklyFeed(*text, &why) : std::nullopt;
    if (!feed) {
        Log::Error("The stored weekly feed " + metadataPath + " is not usable (" + why + "); nothing is taken from it");
        return;
    }

    if (AdCoinRewardAccepted(feed->adCoinReward)) {
        EncryptedPrefs::SetInt("CoinReward", feed->adCoinReward);
        report_.storedCoinReward = feed->adCoinReward;
    } else {
        Log::Warning("The weekly feed's advert reward " + std::to_string(feed->adCoinReward) +
                     " is outside 0 to 100 coins; the stored reward is kept");
    }
    if (AdIntervalAccepted(feed->timeBetweenAds)) {
        EncryptedPrefs::SetFloat("AdInterval", feed->timeBetweenAds);
        report_.storedAdInterval = feed->timeBetweenAds;
    } else {
        Log::Warning("The weekly feed's advert interval " + FormatFloat(feed->timeBetweenAds) +
                     " minutes is outside 0 to a week; the stored interval is kept");
    }

    const fs::path levels = fs::path(engine::Platform::PersistentDataPath()) / "levels";
    std::set<std::string> seen;
    for (const WeeklyLevelMetadata& entry : feed->data) {
        if (!IsPlainFileName(entry.filename)) {
            const std::string refusal = RefusalOf(entry.filename);
            Log::Warning("Weekly level " + Shown(entry.filename) + " refused: the file name " + refusal);
            report_.refused.emplace_back(entry.filename, refusal);
            continue;
        }
        // The pack keeps the first of a repeated name; a second download would race it for the same file.
        if (!seen.insert(entry.filename).second) {
            Log::Warning("Weekly level " + Shown(entry.filename) + " is listed twice; the later entry is ignored");
            report_.refused.emplace_back(entry.filename, "listed twice");
            continue;
        }
        // A file already there is kept only when the level reader takes it; a damaged one is fetched again.
        if (const auto there = ReadLevelFile((levels / entry.filename).string(), nullptr); there && ParseLevel(*there, nullptr))
            continue;
        fs::create_directories(levels, ec);
        StartRoutine(DownloadMissingLevel(entry.link, entry.filename));
    }
    if (report_.feed == WeeklyUpdateReport::Feed::Ok) RemoveUnlisted(levels.string(), seen);
}

void WeeklyLevelMetadataReader::RemoveUnlisted(const std::string& folder, const std::set<std::string>& listed) {
    // Only after a feed that arrived whole, so that a failed fetch never empties the pack. The editor saves
    // its levels in the same folder in an installed build, always as NAME.txt: those are never weekly
    // downloads of an earlier feed and stay, as do hidden files (downloads under way).
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool editorLevel = name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
        if (name.empty() || name.front() == '.' || editorLevel || listed.count(name) || it->is_symlink(ec) ||
            !it->is_regular_file(ec))
            continue;
        std::error_code removing;
        if (fs::remove(it->path(), removing)) ++removed;
    }
    if (removed > 0) Log::Info("Removed " + std::to_string(removed) + " weekly level files the feed no longer lists");
    report_.removed = removed;
}

// Both strings are taken by value so that they live in the routine. References would point into
// the parsed feed, which is gone once ReadMetadata returns, while the download still waits.
engine::Routine WeeklyLevelMetadataReader::DownloadMissingLevel(std::string link, std::string filename) {
    const std::string path = (fs::path(engine::Platform::PersistentDataPath()) / "levels" / filename).string();
    // Counted down at the end, not in a destructor: a routine ended with its object is freed after it.
    ++levelsRunning_;
    WeeklyDownload level(engine::Http::Client(), link, path, kLevelByteCap, LevelUsable);
    while (level.Update() == WeeklyDownload::Outcome::Pending) {
        engine::Http::PollOncePerFrame();
        co_await engine::NextFrame{};
    }
    // A failure concerns this level alone. Its file is still absent, so the next start tries again
    // if the feed still lists it.
    if (level.Update() == WeeklyDownload::Outcome::Saved) {
        Log::Info("File successfully downloaded and saved to " + path);
        report_.downloaded.push_back(filename);
    } else {
        Log::Error(level.Error());
        report_.failed.push_back(filename);
    }
    --levelsRunning_;
}

namespace {
bool placed = false;
}  // namespace

// Clears the flag only. A reader that is still alive stays, and the next PlaceWeeklyReader adds
// another beside it.
void ForgetWeeklyReaderPlacement() { placed = false; }

// Returns the new reader on the first call and null on later ones, whichever scene is passed,
// until ForgetWeeklyReaderPlacement is called.
WeeklyLevelMetadataReader* PlaceWeeklyReader(engine::Scene& scene) {
    if (placed) return nullptr;
    placed = true;
    engine::GameObject* object = scene.CreateObject("WeeklyLevelMetadataReader");
    // Downloads run over many frames as routines of this component, so its object has to survive a
    // change of scene.
    scene.DontDestroyOnLoad(object);
    return object->AddComponent<WeeklyLevelMetadataReader>();
}

}  // namespace quorvel
