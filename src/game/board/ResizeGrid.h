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

    void Start() override;
    void Update() override;
};

}  // namespace quorvel
