// The level editor scene ("Editor"): the board built in editor mode, the palette, the file and size
// panels and the author's tools.
#pragma once

#include "engine/Scene.h"

namespace quorvel::content {

void BuildEditorScene(engine::Scene& scene);

// Registers the scene under "Editor" and the link marker and link line templates.
void RegisterEditorScene();

}  // namespace quorvel::content
