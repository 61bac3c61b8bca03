#include "game/flow/BackgroundPause.h"

#include "engine/Audio.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/flow/GameManager.h"
#include "game/flow/PauseGame.h"

namespace quorvel {
namespace {

bool GamePaused() {
    GameManager* game = GameManager::Instance();
    return game && game->Paused;
}

// Pauses as Escape does; true when play was running and is paused now (the completion panel refuses).
bool PausePlay() {
    GameManager* game = GameManager::Instance();
    if (!game || game->Paused) return false;
    if (auto* pause = engine::ActiveScene().FindObjectOfType<PauseGame>())
        pause->DoPauseGame();
    else
        game->Paused = true;
    return game->Paused;
}

}  // namespace

void BackgroundPause::Follow(bool away, bool back, bool hidden) {
    if (away) {
        background_ = true;
        if (PausePlay()) pausedByUs_ = true;
        if (!engine::Prefs::Store().Flush()) engine::Log::Warning("The save store could not be written through on leaving");
    }
    if (back) background_ = false;
    // Resumed by the player (Escape, the pause menu): the sound comes back with play.
    if (pausedByUs_ && !background_ && !GamePaused()) pausedByUs_ = false;
    const bool held = background_ || hidden || pausedByUs_;
    if (held != soundHeld_) engine::Audio::Device().PauseAll(held);
    soundHeld_ = held;
}

}  // namespace quorvel
