// Meshes made in code for the scene builders.
#include "content/Meshes.h"

namespace quorvel::content {

std::shared_ptr<engine::Mesh> SquareMesh(float side) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = side * 0.5f;
    mesh->Vertices = {{-h, -h, 0}, {h, h, 0}, {-h, h, 0}, {h, -h, 0}};
    mesh->Normals.assign(4, {0.f, 0.f, -1.f});
    mesh->UV = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
    mesh->Triangles = {0, 1, 2, 3, 1, 0};
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace quorvel::content
