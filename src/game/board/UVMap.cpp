// Cube texture coordinates: three columns and two rows of the texture, one cell per face.
#include "game/board/UVMap.h"

#include <array>

#include "engine/Log.h"

namespace quorvel {

namespace {

// Entry i belongs to vertex i of UnitCubeMesh, so the two orders must change together. The top
// face uses entries 4, 5, 8 and 9, which is why its cell is split over two rows of the table.
// Neighbouring cells stay 0.001 apart (0.333 and 0.334), and v ends at 0.666, leaving the upper
// third of the texture unused.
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
    // Tested before anything is written, so a refused mesh keeps its coordinates and its Version.
    if (mesh.Vertices.size() < kCubeUV.size()) return false;
    // Sized to the mesh rather than to the table: with 30 vertices, the last six get (0, 0).
    std::vector<glm::vec2> uv(mesh.Vertices.size(), glm::vec2(0.f));
    for (size_t i = 0; i < kCubeUV.size(); ++i) uv[i] = kCubeUV[i];
    mesh.UV = std::move(uv);
    ++mesh.Version;
    return true;
}

std::shared_ptr<engine::Mesh> UnitCubeMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = 0.5f;
    mesh->Vertices = {
        {h, -h, h},  {-h, -h, h}, {h, h, h},   {-h, h, h},    // 0-3: +z
        {h, h, -h},  {-h, h, -h}, {h, -h, -h}, {-h, -h, -h},  // 4, 5: top; 6, 7: -z
        {h, h, h},   {-h, h, h},  {h, h, -h},  {-h, h, -h},   // 8, 9: top; 10, 11: -z
        {h, -h, -h}, {h, -h, h},  {-h, -h, h}, {-h, -h, -h},  // 12-15: bottom
        {-h, -h, h}, {-h, h, h},  {-h, h, -h}, {-h, -h, -h},  // 16-19: -x
        {h, -h, -h}, {h, h, -h},  {h, h, h},   {h, -h, h},    // 20-23: +x
    };
    // Each face's four corners in turn around it, as two triangles.
    const int faces[6][4] = {{0, 2, 3, 1}, {8, 9, 5, 4}, {6, 10, 11, 7}, {12, 13, 14, 15}, {16, 17, 18, 19}, {20, 21, 22, 23}};
    // In the same order as the rows of faces, since one index picks from both.
    const glm::vec3 normals[6] = {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    mesh->Normals.resize(24);
    for (int f = 0; f < 6; ++f) {
        const int* c = faces[f];
        for (int i = 0; i < 4; ++i) mesh->Normals[size_t(c[i])] = normals[f];
        // Corners 0 and 2 are shared as the diagonal: the first face, {0, 2, 3, 1}, gives the
        // triangles 0, 2, 3 and 0, 3, 1.
        mesh->Triangles.insert(mesh->Triangles.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
    }
    mesh->RecalculateBounds();
    return mesh;
}

void UVMap::Awake() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->MeshData) {
        engine::Log::Warning("UVMap: " + GetGameObject()->Name + " has no mesh");
        return;
    }
    // Writes into the mesh the filter holds, replacing any coordinates it had.
    if (!Apply(*filter->MeshData))
        engine::Log::Warning("UVMap: the mesh of " + GetGameObject()->Name + " has fewer than 24 vertices");
}

}  // namespace quorvel
