// Pausing and resuming play.
#include "game/flow/PauseGame.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelCompleteHandler.h"

namespace quorvel {

void PauseGame::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    GameManager* game = GameManager::Instance();
    if (game && game->Paused)
        DoUnpauseGame();
    else
        DoPauseGame();
}

void PauseGame::DoPauseGame() {
    // The completion panel is up: there is no play to pause, and the pause panel would open under it.
    if (GameManager* game = GameManager::Instance();
        game && game->levelCompleteHandler && game->levelCompleteHandler->Completed) {
        engine::Log::Info("No pause while the level's result is shown");
        return;
    }
    if (GameManager* game = GameManager::Instance()) game->Paused = true;
    if (pausePanel) pausePanel->SetActive(true);
    if (board) board->SetActive(false);
    for (auto* o : showIfPaused)
        if (o) o->SetActive(true);
}

void PauseGame::DoUnpauseGame() {
    if (GameManager* game = GameManager::Instance()) game->Paused = false;
    if (pausePanel) pausePanel->SetActive(false);
    if (board) board->SetActive(true);
    for (auto* o : showIfPaused)
        if (o) o->SetActive(false);
}

}  // namespace quorvel
