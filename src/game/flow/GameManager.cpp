// The play scene's shared state.
#include "game/flow/GameManager.h"

#include "engine/Object.h"
#include "game/flow/LevelCompleteHandler.h"

namespace quorvel {
namespace {
engine::Ref<GameManager> current;
}

GameManager* GameManager::Instance() { return current.Get(); }

void GameManager::Awake() {
    // A new scene's manager takes over once the previous one's scene is gone.
    if (!current) current = this;
    Paused = false;
    levelCompleteHandler = FindObjectOfType<LevelCompleteHandler>(true);
}

void GameManager::OnDestroy() {
    if (current == this) current = nullptr;
}

}  // namespace quorvel
