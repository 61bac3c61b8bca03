// The level completion panel of the play scene: result texts, the present, the coin display, the milestone
// note and "Continue", bound to the scene's LevelCompleteHandler.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/flow/LevelCompleteHandler.h"

namespace quorvel::content {

// Builds the panel on its own canvas above the play screen and fills the handler's references to it. The
// panel stays hidden until ShowPanel.
void BuildCompletionPanel(engine::Scene& scene, LevelCompleteHandler* handler);

}  // namespace quorvel::content
