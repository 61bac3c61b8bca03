// What every menu screen stands on: camera, light, background shapes, sounds, a scaled canvas in the safe
// area with focus navigation, the title, the way back and the coin balance; and the parts several screens
// share.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/Scene.h"
#include "game/ui/Widgets.h"

namespace quorvel {
class FocusNavigation;
}

namespace quorvel::content {

struct Screen {
    engine::Scene* scene = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* safe = nullptr;    // the safe area; everything of the screen lives under it
    engine::GameObject* shapes = nullptr;  // the drifting background shapes
    FocusNavigation* focus = nullptr;
    engine::Text* title = nullptr;
};

// Camera, light, background shapes, the menu's sound players, a scaled canvas with its safe area and the
// focus navigation. With a title, a back button (to backScene when given) and optionally the coin balance.
Screen BeginScreen(engine::Scene& scene, const std::string& title, const std::string& backScene, bool coins);

// The coin balance: a coin and the padded count.
engine::GameObject* CoinCounter(engine::Scene& scene, engine::GameObject* parent, glm::vec2 anchor,
                                glm::vec2 position);

// The two buttons at the foot of a panel card: confirm on the right, cancel (the way back) on the left.
void ConfirmCancel(engine::Scene& scene, const ui::Modal& m, glm::vec2 cardSize,
                   std::function<void()> confirm, std::function<void()> cancel = {});

// The blocking and focus rules every screen shares: Enter presses `preferred` before any arrow was used.
void PreferButton(Screen& s, engine::GameObject* preferred);

// The rows of a list screen (settings, achievements, best totals): one column on a phone, two on a wide
// window.
engine::GameObject* RowList(Screen& s, float rowHeight);

// The start-up object that readies the store and the advertising service before anything asks for them.
void AddInitialization(engine::Scene& scene);

// The level and pack choice scenes of this build (the phone's or the desktop's).
const char* LevelSelectScene();
const char* PackSelectScene();

}  // namespace quorvel::content
