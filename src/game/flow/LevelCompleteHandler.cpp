// Level completion: keeps the result and stops play.
#include "game/flow/LevelCompleteHandler.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace quorvel {

void LevelCompleteHandler::ShowPanel(LevelPack pack_in, int levelIndex_in, const std::string& levelName_in,
                                     int turnsTaken_in, float timeTaken_in) {
    Completed = true;
    pack = pack_in;
    levelIndex = levelIndex_in;
    levelName = levelName_in;
    turnsTaken = turnsTaken_in;
    timeTaken = timeTaken_in;
    engine::Log::Info("Level complete: " + levelName_in + " in " + std::to_string(turnsTaken_in) + " moves");
    if (board) board->SetActive(false);
}

}  // namespace quorvel
