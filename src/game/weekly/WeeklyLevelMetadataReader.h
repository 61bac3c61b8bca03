// The start-up object that fetches the weekly feed, stores its advert pacing and downloads missing levels.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace quorvel {

namespace engine {
class Scene;
}

class WeeklyDownload;

// What one run of the reader did, for the command line and the tests.
struct WeeklyUpdateReport {
    enum class Feed { Pending, Ok, Failed, Refused };
    Feed feed = Feed::Pending;
    std::optional<int> storedCoinReward;
    std::optional<float> storedAdInterval;
    std::vector<std::string> downloaded;
    // File name and why it was refused, in feed order.
    std::vector<std::pair<std::string, std::string>> refused;
    std::vector<std::string> failed;
    // Files of levels the feed no longer lists, removed after it arrived.
    int removed = 0;
};

class WeeklyLevelMetadataReader : public engine::Component {
public:
    static constexpr std::size_t kFeedByteCap = 64 * 1024;
    static constexpr std::size_t kLevelByteCap = 256 * 1024;

    // The feed's address: a build setting the app hands over at start-up, copied into every new reader.
    static std::string& DefaultFeedAddress();

    WeeklyLevelMetadataReader();
    ~WeeklyLevelMetadataReader() override;

    std::string metadataUri;
    // Set once the feed step has finished: the stored document's full path.
    std::string metadataPath;

    void Start() override;
    // Fetches the feed into the data folder, then reads it (or, when the fetch failed, the one stored before).
    engine::Routine UpdateMetadata();
    // Reads the stored feed, stores its pacing values and starts a download for every missing level.
    void ReadMetadata();
    engine::Routine DownloadMissingLevel(std::string link, std::string filename);

    // The feed step is over and no level download is still running.
    bool Finished() const { return feedStepDone_ && levelsRunning_ == 0; }
    const WeeklyUpdateReport& Report() const { return report_; }

private:
    void RemoveUnlisted(const std::string& folder, const std::set<std::string>& listed);
    WeeklyUpdateReport report_;
    bool feedStepDone_ = false;
    int levelsRunning_ = 0;
};

// Adds the reader to a scene being built, on an object kept across scene loads so that its downloads go on
// after the player moves on. Only the first call of a run adds one (the first scene may be built again);
// later calls return null.
WeeklyLevelMetadataReader* PlaceWeeklyReader(engine::Scene& scene);
// A new run (start-up) may place one again.
void ForgetWeeklyReaderPlacement();

}  // namespace quorvel
