// The authors' feed writer: the sample document, compact, through the same writer as quorvel-levels feed.
#include "game/weekly/WeeklyLevelMetadataGenerator.h"

#include <cstdio>
#include <fstream>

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
    const std::string temp = path + ".writing";
    bool ok = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        ok = static_cast<bool>(out);
    }
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        engine::Log::Error("Cannot write the weekly feed document " + path);
    }
    return ok;
}

}  // namespace quorvel
