// The level clock: stopped at zero between levels, frozen while paused, otherwise counting frame time.
#include "game/flow/GameTimer.h"

#include "engine/Time.h"
#include "game/core/LevelData.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/TimeText.h"

namespace quorvel {

void GameTimer::Awake() {
    if (!timerText) timerText = GetComponent<engine::Text>();
}

void GameTimer::Update() {
    GameManager* game = GameManager::Instance();
    // The level is done: the clock keeps the final time the panel shows, not zero.
    if (const LevelCompleteHandler* done = game ? game->levelCompleteHandler : nullptr; done && done->Completed) {
        if (timerText) timerText->Value = FormatTime(done->timeTaken);
        return;
    }
    if (game && game->Inbetweenlevels) {
        if (timerText) timerText->Value = "0:00.00";
        return;
    }
    if (game && game->Paused) return;
    LevelData& level = LevelData::Instance();
    level.Timer += engine::Time::DeltaTime();
    if (timerText) timerText->Value = FormatTime(level.Timer);
}

}  // namespace quorvel
