// The play scene's shared state: paused, between levels, and who handles level completion.
#pragma once

#include "engine/Component.h"

namespace quorvel {

class LevelCompleteHandler;

// Minimal for now: the scene-change request and its clear-and-load come with the game flow work.
class GameManager : public engine::Component {
public:
    // The current game manager, or null when the scene has none.
    static GameManager* Instance();

    bool Paused = false;
    // Between levels: the level clock stands at zero until the player first acts.
    bool Inbetweenlevels = false;
    LevelCompleteHandler* levelCompleteHandler = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace quorvel
