// Fixed texture coordinates for a 24-vertex cube: its six faces mapped onto a 3 x 2 grid of the texture.
#pragma once

#include <memory>

#include "engine/Render.h"

namespace quorvel {

class UVMap : public engine::Component {
public:
    // Writes the coordinates onto the object's mesh at creation.
    void Awake() override;

    // The same, for a mesh at hand; false (and the mesh untouched) when it has fewer than 24 vertices.
    static bool Apply(engine::Mesh& mesh);
};

// The unit cube (-0.5 to 0.5 on each axis) with its 24 vertices in the order the coordinates expect, four to a
// face: the +z face (0-3), the top (4, 5, 8, 9), the -z face toward the camera (6, 7, 10, 11), the bottom
// (12-15), the -x side (16-19) and the +x side (20-23). No texture coordinates yet.
std::shared_ptr<engine::Mesh> UnitCubeMesh();

}  // namespace quorvel
