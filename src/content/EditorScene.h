// The level editor scene ("Editor"): the board built in editor mode, the palette, the file and size
// panels and the author's tools; and the play screen's way back to it after a test run.
#pragma once

#include "engine/Scene.h"

namespace quorvel::content {

void BuildEditorScene(engine::Scene& scene);

// Registers the scene under "Editor" and the link marker and link line templates.
void RegisterEditorScene();

// On the play screen of a test run: a button that returns to the editor with the board unchanged.
void AddBackToEditor(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quorvel::content
