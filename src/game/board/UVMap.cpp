// Cube texture coordinates: three columns and two rows of the texture, one cell per face.
#include "game/board/UVMap.h"

#include <array>

#include "engine/Log.h"

namespace quorvel {

namespace {

constexpr std::array<glm::vec2, 24> kCubeUV = {{
    {0.f, 0.f},        {0.333f, 0.f},     {0.f, 0.333f},     {0.333f, 0.333f},  // 0-3
    {0.334f, 0.333f},  {0.666f, 0.333f},  {1.f, 0.f},        {0.667f, 0.f},     // 4-7
    {0.334f, 0.f},     {0.666f, 0.f},     {1.f, 0.333f},     {0.667f, 0.333f},  // 8-11
    {0.f, 0.334f},     {0.f, 0.666f},     {0.333f, 0.666f},  {0.333f, 0.334f},  // 12-15
    {0.334f, 0.334f},  {0.334f, 0.666f},  {0.666f, 0.666f},  {0.666f, 0.334f},  // 16-19
    {0.667f, 0.334f},  {0.667f, 0.666f},  {1.f, 0.666f},     {1.f, 0.334f},     // 20-23
}};

}  // namespace

bool UVMap::Apply(engine::Mesh& mesh) {
    if (mesh.Vertices.size() < kCubeUV.size()) return false;
    std::vector<glm::vec2> uv(mesh.Vertices.size(), glm::vec2(0.f));
    for (size_t i = 0; i < kCubeUV.size(); ++i) uv[i] = kCubeUV[i];
    mesh.UV = std::move(uv);
    ++mesh.Version;
    return true;
}

void UVMap::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->MeshData) {
        engine::Log::Warning("UVMap: " + GetGameObject()->Name + " has no mesh");
        return;
    }
    if (!Apply(*filter->MeshData))
        engine::Log::Warning("UVMap: the mesh of " + GetGameObject()->Name + " has fewer than 24 vertices");
}

}  // namespace quorvel
