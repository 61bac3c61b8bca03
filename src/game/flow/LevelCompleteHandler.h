// Level completion: records the result and stops play.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/flow/LevelPack.h"


namespace quorvel {

// Minimal for now: the stored best result, coins, achievements, panel and advert pacing come later.
class LevelCompleteHandler : public engine::Component {
public:
    // The board root; deactivated at completion so no board object reports twice. May be null.
    engine::GameObject* board = nullptr;

    // The last completion.
    bool Completed = false;
    LevelPack pack = LevelPack::Easy;
    int levelIndex = 0;
    std::string levelName;
    int turnsTaken = 0;
    float timeTaken = 0;

    void ShowPanel(LevelPack pack_in, int levelIndex_in, const std::string& levelName_in, int turnsTaken_in,
                   float timeTaken_in);
};

}  // namespace quorvel
