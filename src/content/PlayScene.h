// The play scene ("GameMobile" on phones and in this build, "Experimental" on desktop): board, token,
// camera, light, game state, sound sources and the play screen's labels and buttons.
#pragma once

#include "engine/Scene.h"

namespace quorvel::content {

// Builds the play scene into an empty scene; the board is built from LevelData on the first frame.
void BuildPlayScene(engine::Scene& scene);

// Registers BuildPlayScene under "GameMobile" and "Experimental".
void RegisterPlayScenes();

}  // namespace quorvel::content
