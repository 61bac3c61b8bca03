// Pausing and resuming play.
#include "game/flow/PauseGame.h"

#include "engine/Input.h"
#include "game/flow/GameManager.h"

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
