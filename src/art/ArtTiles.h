// The board's pictures: the tile atlas the board objects switch between, and one picture per tile kind.
#pragma once

#include <string>
#include <vector>

#include "art/ArtAtlas.h"

namespace quorvel::art {

// The 34 tile kind names in tile-number order (0 playerSpawn ... 33 doNotDraw).
const std::vector<std::string>& TileKindNames();

// The run-time pictures, named as the board objects look them up: the lit push arrows ("launchUpLit", ...),
// every single touch tile in every lighting colour ("touchBluePink", "touchGreenUnlit", ...) and every double
// touch tile in its dark, left, right and full states ("touchDoubleBlueGreenLeft", ...). Square sprites of
// cellPixels on a side.
Atlas BuildTileAtlas(int cellPixels = 128);

// One picture per tile kind, named by the kind ("key", "pushLeft", "touchBlue", "wall", ...): what the kind's
// object template shows before its behaviour takes over, the editor's palette, and the wall and floor faces.
Atlas BuildTileTemplateAtlas(int cellPixels = 128);

// The names BuildTileAtlas holds, in the order it adds them.
std::vector<std::string> TileAtlasNames();

}  // namespace quorvel::art
