// Meshes made in code for the scene builders.
#pragma once

#include <memory>

#include "engine/Render.h"

namespace quorvel::content {

// A square of the given side in the XY plane, facing the camera (-Z), with the whole texture on it: the
// token's body picture, the editor's grid overlay.
std::shared_ptr<engine::Mesh> SquareMesh(float side);

}  // namespace quorvel::content
