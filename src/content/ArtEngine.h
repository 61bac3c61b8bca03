// Hands the pictures drawn in code to the engine: each atlas page becomes a texture, each sprite keeps its
// name. Header-only, so that the picture library itself needs nothing but cairo; include it where the engine
// is linked.
#pragma once

#include <memory>
#include <string>

#include "content/ArtAtlas.h"
#include "content/ArtFaces.h"
#include "content/ArtIcons.h"
#include "content/ArtTiles.h"
#include "engine/Render.h"
#include "engine/Resources.h"

namespace quorvel::art {

// Tile pictures were laid out for 256-pixel sprites at 100 pixels per unit: a sprite 2.56 units wide fills a
// cell at the editor's object scale (0.390625 of a cell per unit) and three quarters of it in play.
inline float TilePixelsPerUnit(int cellPixels) {
    return float(cellPixels) / 2.56f;
}

inline std::shared_ptr<engine::Texture> ToEngineTexture(const Image& image, std::string name) {
    auto t = std::make_shared<engine::Texture>();
    t->Name = std::move(name);
    t->Width = image.Width;
    t->Height = image.Height;
    t->Pixels.assign(image.Pixels.begin(), image.Pixels.end());
    t->Version = 1;
    return t;
}

// One texture for the page, shared by every sprite of the atlas.
inline std::shared_ptr<engine::SpriteAtlas> ToEngineAtlas(const Atlas& atlas, float pixelsPerUnit) {
    auto page = ToEngineTexture(atlas.Page, atlas.Name);
    auto out = std::make_shared<engine::SpriteAtlas>();
    out->Name = atlas.Name;
    for (const AtlasSprite& s : atlas.Sprites) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->Name = s.Name;
        sprite->Tex = page;
        sprite->Rect = {float(s.X), float(s.Y), float(s.Width), float(s.Height)};
        sprite->PixelsPerUnit = pixelsPerUnit;
        out->Add(std::move(sprite));
    }
    return out;
}

// Registers every picture with the engine's resources:
//   atlases "tiles" (the run-time tile pictures), "faces", "player" and "ui";
//   sprites "Prefabs/tiles/<kind>" (what each tile kind's object template shows; the editor loads these);
//   textures of the token's bodies as sprites "player/<name>" ("player/playerPurple", ...), whole pictures,
//   for the body material.
inline void RegisterArt(int cellPixels = 128) {
    const float tilePpu = TilePixelsPerUnit(cellPixels);
    engine::Resources::RegisterAtlas("tiles", ToEngineAtlas(BuildTileAtlas(cellPixels), tilePpu));
    auto templates = ToEngineAtlas(BuildTileTemplateAtlas(cellPixels), tilePpu);
    for (const auto& [name, sprite] : templates->All())
        engine::Resources::RegisterSprite("Prefabs/tiles/" + name, sprite);
    engine::Resources::RegisterAtlas("faces", ToEngineAtlas(BuildFaceAtlas(cellPixels), float(cellPixels)));
    const Atlas player = BuildPlayerAtlas(cellPixels);
    auto playerAtlas = ToEngineAtlas(player, float(cellPixels));
    engine::Resources::RegisterAtlas("player", playerAtlas);
    for (const char* body : {"playerPurple", "playerGreen", "playerBlue", "playerPink"}) {
        // A texture of its own, so that a material maps the whole body picture over 0..1.
        auto sprite = std::make_shared<engine::Sprite>();
        const Image img = player.Extract(body);
        sprite->Name = body;
        sprite->Tex = ToEngineTexture(img, body);
        sprite->Rect = {0, 0, float(img.Width), float(img.Height)};
        sprite->PixelsPerUnit = float(cellPixels);
        engine::Resources::RegisterSprite(std::string("player/") + body, sprite);
    }
    engine::Resources::RegisterAtlas("ui", ToEngineAtlas(BuildIconAtlas(cellPixels), float(cellPixels)));
}

}  // namespace quorvel::art
