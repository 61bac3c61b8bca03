// What a scene gets on top of its working parts: background shapes, light cycle, trail, look of the labels.
#pragma once

#include "engine/Scene.h"

namespace quorvel::content {

// Adds the play scene's background shapes, light, token trail and label styling. Called by the play scene
// builder after its own objects exist.
void DressPlayScene(engine::Scene& scene);

}  // namespace quorvel::content
