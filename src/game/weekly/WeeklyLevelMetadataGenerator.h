// Authoring only: writes a weekly feed document into the working folder.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "leveldoc/WeeklyMetaMaster.h"

namespace quorvel {

class WeeklyLevelMetadataGenerator : public engine::Component {
public:
    // The download address of the sample level: a build setting the app hands over.
    static std::string& DefaultLevelLink();

    std::vector<WeeklyLevelMetadata> weeklyLevels = std::vector<WeeklyLevelMetadata>(1);
    WeeklyMetaMaster metafile;

    // Fills in the sample feed (one level, "trianglenew") and writes it.
    void Start() override;
    // Writes metafile with weeklyLevels as its data to "weeklymetadata" in the working folder. False (and a
    // log line) when the file cannot be written; an old file is then left as it was.
    bool OutputFile();
};

}  // namespace quorvel
