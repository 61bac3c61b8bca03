// What a scene gets on top of its working parts: background shapes, light cycle, trail, look of the labels.
#pragma once

#include "engine/Scene.h"

namespace quorvel::content {

// Adds the play scene's background shapes, light, token trail and label styling. Called by the play scene
// builder after its own objects exist.
void DressPlayScene(engine::Scene& scene);

// The drifting shapes behind a screen: `count` of them, tinted in the four colours at about `alpha`. Returns
// their holder (which the background-shapes switch shows and hides), even when the pictures are missing.
engine::GameObject* AddBackgroundShapes(engine::Scene& scene, int count, float alpha);

}  // namespace quorvel::content
