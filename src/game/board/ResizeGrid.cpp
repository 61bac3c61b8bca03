// The editor's grid overlay follows the board background and repeats its grid once per level cell.
#include "game/board/ResizeGrid.h"

#include "game/core/LevelData.h"

namespace quorvel {

void ResizeGrid::Start() {
    if (!myRenderer) myRenderer = GetComponent<engine::MeshRenderer>();
}

void ResizeGrid::Update() {
    const LevelData& level = LevelData::Instance();
    if (boardBackground) GetTransform().LocalScale = boardBackground->GetTransform().LocalScale;
    if (myRenderer && myRenderer->SharedMaterial)
        myRenderer->SharedMaterial->MainTextureScale = {float(level.LevelWidth), float(level.LevelHeight)};
    GetTransform().SetPosition({0.f, 0.f, depth});
    if (boardBackground) boardBackground->GetTransform().SetPosition({0.f, 0.f, 0.f});
}

}  // namespace quorvel
