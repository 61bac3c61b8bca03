// Hands the pictures drawn in code to the engine: each atlas page becomes a texture, each sprite keeps its
// name. Header-only, so that the picture library itself needs nothing but cairo; include it where the engine
// is linked.
#pragma once

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "art/ArtAtlas.h"
#include "art/ArtFaces.h"
#include "art/ArtIcons.h"
#include "art/ArtTiles.h"
#include "engine/Render.h"
#include "engine/Resources.h"

namespace quorvel::art {

// Tile pictures were laid out for 256-pixel sprites at 100 pixels per unit: a sprite 2.56 units wide fills a
// cell at the editor's object scale (0.390625 of a cell per unit) and three quarters of it in play.
inline float TilePixelsPerUnit(int cellPixels) {
    return float(cellPixels) / 2.56f;
}

inline std::shared_ptr<engine::Texture> ToEngineTexture(Image image, std::string name, bool prepareUpload = false) {
    auto t = std::make_shared<engine::Texture>();
    t->Name = std::move(name);
    t->Width = image.Width;
    t->Height = image.Height;
    t->Pixels = std::move(image.Pixels);
    t->Version = 1;
    if (prepareUpload) {
        // The levels are all a renderer needs; keeping the straight pixels too would double the memory.
        engine::PrepareUpload(*t, false);
    }
    return t;
}

// One texture for the page, shared by every sprite of the atlas.
inline std::shared_ptr<engine::SpriteAtlas> ToEngineAtlas(Atlas atlas, float pixelsPerUnit, bool prepareUpload = false) {
    auto page = ToEngineTexture(std::move(atlas.Page), atlas.Name, prepareUpload);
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

// The sprite of the atlas whose pixels are exactly img's, as its page will reach the GPU (premultiplied when the
// page's levels are made), or null.
inline std::shared_ptr<engine::Sprite> SamePicture(const engine::SpriteAtlas& atlas, const Image& img) {
    if (img.Empty() || atlas.All().empty()) return nullptr;
    const engine::Texture* page = atlas.All().begin()->second->Tex.get();
    if (!page) return nullptr;
    const bool premultiplied = !page->Levels.empty();
    const std::vector<unsigned char>& pixels = premultiplied ? page->Levels.front() : page->Pixels;
    std::vector<unsigned char> mine(img.Pixels.begin(), img.Pixels.end());
    if (premultiplied) engine::Premultiply(mine.data(), mine.size() / 4);
    const std::size_t row = std::size_t(img.Width) * 4, pageWidth = std::size_t(page->Width);
    for (const auto& [name, sprite] : atlas.All()) {
        if (sprite->Tex.get() != page || int(sprite->Rect.z) != img.Width || int(sprite->Rect.w) != img.Height) continue;
        const std::size_t x = std::size_t(sprite->Rect.x), y = std::size_t(sprite->Rect.y);
        if (x + std::size_t(img.Width) > pageWidth || pixels.size() < pageWidth * (y + std::size_t(img.Height)) * 4)
            continue;
        bool same = true;
        for (std::size_t r = 0; r < std::size_t(img.Height) && same; ++r)
            same = std::equal(mine.begin() + std::ptrdiff_t(r * row), mine.begin() + std::ptrdiff_t((r + 1) * row),
                              pixels.begin() + std::ptrdiff_t(((y + r) * pageWidth + x) * 4));
        if (same) return sprite;
    }
    return nullptr;
}

// The tile kinds' template pictures as an engine atlas: those that are also run-time tile pictures (the dark
// touch kinds) are shown from the tile page, so that the GPU holds them once; the page has the others.
inline std::shared_ptr<engine::SpriteAtlas> ToTemplateAtlas(const Atlas& templates, const engine::SpriteAtlas& tiles,
                                                            float pixelsPerUnit, bool prepareUpload) {
    AtlasBuilder rest(templates.Name);
    std::vector<std::shared_ptr<engine::Sprite>> shared;
    for (const AtlasSprite& s : templates.Sprites) {
        Image img = templates.Extract(s.Name);
        if (auto same = SamePicture(tiles, img)) {
            auto sprite = std::make_shared<engine::Sprite>(*same);
            sprite->Name = s.Name;
            shared.push_back(std::move(sprite));
        } else {
            rest.Add(s.Name, std::move(img));
        }
    }
    auto out = ToEngineAtlas(rest.Build(), pixelsPerUnit, prepareUpload);
    out->Name = templates.Name;
    for (auto& sprite : shared) out->Add(std::move(sprite));
    return out;
}

// Every picture of the game as engine objects, not yet registered.
struct EnginePictures {
    int cellPixels = 0;
    std::shared_ptr<engine::SpriteAtlas> tiles, templates, faces, player, ui;
    std::vector<std::shared_ptr<engine::Sprite>> bodies;  // "playerPurple", ...: whole pictures of their own
};

// Draws every picture, the atlases side by side on worker threads. It touches nothing the engine shares, so
// it may itself run on any thread; RegisterArt hands the result over. prepareUpload makes each texture's
// premultiplied levels too (PrepareUpload), for a program that draws on a GPU.
inline EnginePictures DrawArt(int cellPixels = 128, bool prepareUpload = false) {
    const float tilePpu = TilePixelsPerUnit(cellPixels);
    auto atlas = [&](Atlas (*build)(int), float ppu) {
        return std::async(std::launch::async, [=] { return ToEngineAtlas(build(cellPixels), ppu, prepareUpload); });
    };
    std::shared_future<std::shared_ptr<engine::SpriteAtlas>> tiles = atlas(BuildTileAtlas, tilePpu).share();
    auto templates = std::async(std::launch::async, [=] {
        const Atlas drawn = BuildTileTemplateAtlas(cellPixels);
        return ToTemplateAtlas(drawn, *tiles.get(), tilePpu, prepareUpload);
    });
    auto faces = atlas(BuildFaceAtlas, float(cellPixels));
    auto ui = atlas(BuildIconAtlas, float(cellPixels));
    EnginePictures out;
    out.cellPixels = cellPixels;
    {  // the token's pictures on this thread meanwhile
        const Atlas player = BuildPlayerAtlas(cellPixels);
        const char* const bodies[] = {"playerPurple", "playerGreen", "playerBlue", "playerPink"};
        for (const char* body : bodies) {
            // A texture of its own, so that a material maps the whole body picture over 0..1.
            auto sprite = std::make_shared<engine::Sprite>();
            Image img = player.Extract(body);
            sprite->Name = body;
            sprite->Rect = {0, 0, float(img.Width), float(img.Height)};
            sprite->Tex = ToEngineTexture(std::move(img), body, prepareUpload);
            sprite->PixelsPerUnit = float(cellPixels);
            out.bodies.push_back(std::move(sprite));
        }
        // The page keeps the rest only: the bodies drawn from it would be a second copy on the GPU.
        AtlasBuilder rest(player.Name);
        for (const AtlasSprite& s : player.Sprites)
            if (std::none_of(std::begin(bodies), std::end(bodies), [&](const char* b) { return s.Name == b; }))
                rest.Add(s.Name, player.Extract(s.Name));
        out.player = ToEngineAtlas(rest.Build(), float(cellPixels), prepareUpload);
    }
    out.tiles = tiles.get();
    out.templates = templates.get();
    out.faces = faces.get();
    out.ui = ui.get();
    return out;
}

// Registers every picture with the engine's resources (on the game thread):
//   atlases "tiles" (the run-time tile pictures), "faces", "player" (the token's pictures but its bodies) and "ui";
//   sprites "Prefabs/tiles/<kind>" (what each tile kind's object template shows; the editor loads these);
//   textures of the token's bodies as sprites "player/<name>" ("player/playerPurple", ...), whole pictures,
//   for the body material.
inline void RegisterArt(const EnginePictures& pictures) {
    engine::Resources::RegisterAtlas("tiles", pictures.tiles);
    for (const auto& [name, sprite] : pictures.templates->All())
        engine::Resources::RegisterSprite("Prefabs/tiles/" + name, sprite);
    engine::Resources::RegisterAtlas("faces", pictures.faces);
    engine::Resources::RegisterAtlas("player", pictures.player);
    for (const auto& body : pictures.bodies) engine::Resources::RegisterSprite("player/" + body->Name, body);
    engine::Resources::RegisterAtlas("ui", pictures.ui);
}

inline void RegisterArt(int cellPixels = 128) { RegisterArt(DrawArt(cellPixels)); }

}  // namespace quorvel::art
