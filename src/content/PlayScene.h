// The play scene ("GameMobile" on phones and in this build, "Experimental" on desktop): board, token,
// camera, light, game state, sound sources and the play screen's labels and buttons.
#pragma once

#include <memory>

#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/player/Player.h"

namespace quorvel::content {

// Builds the play scene into an empty scene; the board is built from LevelData on the first frame.
void BuildPlayScene(engine::Scene& scene);

// Registers BuildPlayScene under "GameMobile" and "Experimental".
void RegisterPlayScenes();

// A square of the given side in the XY plane, facing the camera (-Z), with the whole texture on it: the
// token's body picture, the editor's grid overlay.
std::shared_ptr<engine::Mesh> SquareMesh(float side);

// Passes the token's pointer events on to the token: its pick area lies on a child in the board's plane,
// because the token's own frame is turned and flattened (its thin axis points at the camera).
class PointerRelay : public engine::Component {
public:
    engine::Ref<engine::Component> target;
    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;
    void OnPointerOver() override;
};

// The stuck notice's keys: Space, Return or Backspace undo while it shows (E undoes anyway).
class StuckNotice : public engine::Component {
public:
    engine::Ref<Player> player;
    void Update() override;
};

}  // namespace quorvel::content
