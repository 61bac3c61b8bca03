// Keeps the editor's grid overlay the size of the board background, one grid square per level cell.
#pragma once

#include "engine/Render.h"

namespace quorvel {

class ResizeGrid : public engine::Component {
public:
    // The editor's board background; set by the scene.
    engine::GameObject* boardBackground = nullptr;
    // The overlay's own renderer, taken on the first frame.
    engine::MeshRenderer* myRenderer = nullptr;
    // The overlay's world depth: a little in front of the board. A perspective camera that looks at the board
    // from one side needs it in the tiles' plane or behind it, or the lines stand off the cells.
    float depth = -0.11f;

    void Start() override;
    void Update() override;
};

}  // namespace quorvel
