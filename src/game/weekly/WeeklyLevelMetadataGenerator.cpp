// The authors' feed writer: the sample document, compact, through the same writer as quorvel-levels feed.
#include "game/weekly/WeeklyLevelMetadataGenerator.h"

#include <cstdio>
#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"

namespace quorvel {

std::string& WeeklyLevelMetadataGenerator::DefaultLevelLink() {
    static std::string link;
    return link;
}

void WeeklyLevelMetadataGenerator::Start() {
    metafile.timeBetweenAds = 10.0f;
    metafile.adCoinReward = 2;
    if (weeklyLevels.empty()) weeklyLevels.resize(1);
    weeklyLevels[0] = {"trianglenew", "Cotton Candy", DefaultLevelLink()};
    OutputFile();
}

bool WeeklyLevelMetadataGenerator::OutputFile() {
    metafile.data = weeklyLevels;
    const std::string text = WriteWeeklyFeed(metafile);
    // Written beside and renamed over, so a full disk never leaves half a document.
    const std::string path = "weeklymetadata";
    std::string error;
    if (engine::WriteFileAtomically(path, text, &error)) return true;
    engine::Log::Error("Cannot write the weekly feed document " + path + " (" + error + ")");
    return false;
}

}  // namespace quorvel
