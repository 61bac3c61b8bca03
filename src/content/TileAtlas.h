// The tile atlas as the board sees it: the drawn pictures registered as "tiles" and "Prefabs/tiles/<kind>".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Render.h"

namespace quorvel::content {

// Draws the game's pictures and registers them with the resources (the tile atlas "tiles", one sprite
// "Prefabs/tiles/<kind>" per tile kind, and the faces, token and menu pictures). Safe to call again: the
// registrations are simply replaced.
void RegisterGamePictures(int cellPixels = 128);

// Starts drawing the pictures on worker threads now (for example while the window opens); the next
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
