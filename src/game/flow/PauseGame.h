// The pause toggle: Escape (or the pause button) hides the board and shows the pause menu.
#pragma once

#include <vector>

#include "engine/GameObject.h"

namespace quorvel {

class PauseGame : public engine::Component {
public:
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* board = nullptr;
    std::vector<engine::GameObject*> showIfPaused;

    void Update() override;
    void DoPauseGame();
    void DoUnpauseGame();
};

}  // namespace quorvel
