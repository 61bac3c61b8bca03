// Fixed texture coordinates for a 24-vertex cube: its six faces mapped onto a 3 x 2 grid of the texture.
#pragma once

#include "engine/Render.h"

namespace quorvel {

class UVMap : public engine::Component {
public:
    // Writes the coordinates onto the object's mesh at creation.
    void Awake() override;

    // The same, for a mesh at hand; false (and the mesh untouched) when it has fewer than 24 vertices.
    static bool Apply(engine::Mesh& mesh);
};

}  // namespace quorvel
