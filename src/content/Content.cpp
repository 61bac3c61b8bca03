// Start-up registration of the scene content: pictures, templates, the board material and the play scenes.
#include "content/Content.h"

#include <memory>

#include "art/ArtCanvas.h"
#include "content/MenuScenes.h"
#include "content/EditorScene.h"
#include "content/PlayScene.h"
#include "content/TileAtlas.h"
#include "content/TileTemplates.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace quorvel::content {

namespace {

// One move indicator: a picture the token places beside itself, scaled to a cell.
void RegisterIndicatorTemplate() {
    engine::Resources::RegisterTemplate("Prefabs/optionIndicator", [](engine::Scene& scene, engine::GameObject* parent) {
        engine::GameObject* o = scene.CreateObject("optionIndicator", parent);
        auto* renderer = o->AddComponent<engine::SpriteRenderer>();
        if (auto atlas = engine::Resources::LoadAtlas("player")) renderer->SpriteImage = atlas->GetSprite("optionIndicator");
        renderer->SortingOrder = 2;
        return o;
    });
}

void RegisterBoardMaterial() {
    auto wall = std::make_shared<engine::Material>();
    wall->Name = "sprites/Materials/wall";
    const art::Rgba c = art::palette::floor;
    wall->Color = {c.r, c.g, c.b, c.a};
    wall->Lit = true;
    engine::Resources::RegisterMaterial(wall->Name, wall);
}

}  // namespace

void RegisterContent() {
    RegisterGamePictures();
    // Without any pictures RegisterGamePictures has said why; a list of every name would add nothing.
    if (TileAtlas())
        for (const auto& name : MissingTilePictures()) engine::Log::Warning("Content: no picture named " + name);
    RegisterTileTemplates();
    RegisterIndicatorTemplate();
    RegisterBoardMaterial();
    RegisterPlayScenes();
    RegisterMenuScenes();
    RegisterEditorScene();
}

}  // namespace quorvel::content
