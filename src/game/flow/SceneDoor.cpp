// Scene changes: the level state is cleared here and nowhere else, whoever asks for the next scene.
#include "game/flow/SceneDoor.h"

#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"

namespace quorvel {

void SceneDoor::Go(const std::string& scene) {
    LevelData::Instance().ClearDataForNextLevel();
    engine::SceneManager::LoadScene(scene);
}

void SceneDoor::GoNow(const std::string& scene) {
    Go(scene);
    engine::SceneManager::ApplyPendingLoad();
}

void SceneDoor::Go(const std::string& scene, Level next) {
    Stay(std::move(next));
    engine::SceneManager::LoadScene(scene);
}

void SceneDoor::Stay(Level next) {
    LevelData& data = LevelData::Instance();
    data.ClearDataForNextLevel();
    data.TakeLevel(std::move(next));
}

const char* SceneDoor::PlayScene() {
    return LevelManager::UseMobileScenes() ? SceneNames::GameMobile : SceneNames::Experimental;
}

}  // namespace quorvel
