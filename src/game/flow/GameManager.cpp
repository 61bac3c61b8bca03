// The play scene's shared state and the clear-and-load scene change.
#include "game/flow/GameManager.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/core/LevelData.h"
#include "game/flow/LevelCompleteHandler.h"
#include "game/flow/SceneDoor.h"

namespace quorvel {
namespace {
engine::Ref<GameManager> current;

engine::Event<const std::string&>& MakeRequestSceneChange() {
    auto* event = new engine::Event<const std::string&>();
    event->Subscribe([](const std::string&) {});
    return *event;
}
}  // namespace

engine::Event<const std::string&>& GameManager::RequestSceneChange = MakeRequestSceneChange();

GameManager* GameManager::Instance() { return current.Get(); }

void GameManager::Awake() {
    // A new scene's manager takes over once the previous one's scene is gone.
    if (!current) current = this;
    Paused = false;
    levelCompleteHandler = FindObjectOfType<LevelCompleteHandler>(true);
    // The handler goes with its object, so requests never reach a manager that no longer exists.
    sceneChangeHandle = RequestSceneChange.Subscribe([this](const std::string& name) { ChangeScene(name); });
}

void GameManager::OnDestroy() {
    RequestSceneChange.Unsubscribe(sceneChangeHandle);
    if (current == this) current = nullptr;
}

void GameManager::ChangeScene(const std::string& name) { SceneDoor::Go(name); }

}  // namespace quorvel
