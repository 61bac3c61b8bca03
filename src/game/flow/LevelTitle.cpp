// Shows the current level's name and its position in the pack.
#include "game/flow/LevelTitle.h"

#include "game/flow/LevelManager.h"
#include "game/core/LevelNameData.h"

namespace quorvel {

void LevelTitle::Awake() {
    if (!title) title = GetComponent<engine::Text>();
    if (!title) return;
    LevelManager& manager = LevelManager::Instance();
    if (manager.outsideLevel) {
        title->Value = manager.outsideLevel->name;
        return;
    }
    title->Value = manager.CurrentLevelName() + " - " + std::to_string(manager.CurrentLevelIndex() + 1);
}

}  // namespace quorvel
