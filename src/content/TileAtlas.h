// The tile atlas as the board sees it: the drawn pictures registered as "tiles" and "Prefabs/tiles/<kind>".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/ArtEngine.h"
#include "engine/Render.h"

namespace quorvel::content {

// Where the pictures come from: the game loads the ones the build baked (BakedPictures.h); tests and tools
// that link the art code may draw them instead (art::DrawArt). nullopt, with the reason, when there are none.
using PictureSource = std::function<std::optional<art::EnginePictures>(int cellPixels, bool forUpload, std::string* error)>;
void SetPictureSource(PictureSource source);

// Makes the game's pictures (through the picture source) and registers them with the resources (the tile atlas "tiles", one sprite
// "Prefabs/tiles/<kind>" per tile kind, and the faces, token and menu pictures). Safe to call again: the
// registrations are simply replaced. Without pictures it logs why and registers nothing: the game plays on
// without them.
void RegisterGamePictures(int cellPixels = 128);

// Starts making the pictures on a worker thread now (for example while the window opens); the next
// RegisterGamePictures of the same size takes them instead of drawing. forUpload also prepares each texture
// for the GPU (see engine::PrepareUpload), for a program that draws them.
void DrawPicturesAhead(int cellPixels = 128, bool forUpload = false);

// The registered tile atlas, or null before RegisterGamePictures.
std::shared_ptr<engine::SpriteAtlas> TileAtlas();

// Every picture name a board object looks up in the tile atlas (lit push arrows, single touch tiles in
// each colour and dark, double touch tiles in their four states).
std::vector<std::string> TileAtlasLookups();

// The names above that the registered atlas lacks, plus "Prefabs/tiles/<kind>" sprites that are missing;
// empty when the pictures and the board agree.
std::vector<std::string> MissingTilePictures();

}  // namespace quorvel::content
