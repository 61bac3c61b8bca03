// The play scene's shared state: paused, between levels, who handles level completion, and scene changes.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

namespace quorvel {

class LevelCompleteHandler;

class GameManager : public engine::Component {
public:
    // The current game manager, or null when the scene has none.
    static GameManager* Instance();

    // Raised for a scene change with the per-level data cleared first. It always holds a handler that does
    // nothing, so raising it before any game manager exists is safe. Never destroyed, so a scene torn down
    // at exit can still leave it.
    static engine::Event<const std::string&>& RequestSceneChange;

    bool Paused = false;
    // Between levels: the level clock stands at zero until the player first acts.
    bool Inbetweenlevels = false;
    LevelCompleteHandler* levelCompleteHandler = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Clears the level state's per-level data, then loads the scene (at the end of the frame).
    void ChangeScene(const std::string& name);

private:
    engine::Event<const std::string&>::Handle sceneChangeHandle = 0;
};

}  // namespace quorvel
