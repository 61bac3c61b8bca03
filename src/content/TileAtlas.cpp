// Registers the drawn pictures and checks that every name the board objects ask for is there.
#include "content/TileAtlas.h"

#include "content/ArtEngine.h"
#include "engine/Resources.h"
#include "game/core/Tiles.h"

namespace quorvel::content {

void RegisterGamePictures(int cellPixels) { art::RegisterArt(cellPixels); }

std::shared_ptr<engine::SpriteAtlas> TileAtlas() { return engine::Resources::LoadAtlas("tiles"); }

std::vector<std::string> TileAtlasLookups() {
    std::vector<std::string> names = {"launchUpLit", "launchRightLit", "launchDownLit", "launchLeftLit"};
    const char* colours[] = {"Blue", "Pink", "Green", "Purple"};
    for (const char* s : colours) {
        for (const char* c : colours)
            names.push_back(std::string("touch") + s + (std::string(s) == c ? "" : c));
        names.push_back(std::string("touch") + s + "Unlit");
    }
    names.push_back("touchDouble");
    for (int id = int(TileID::touchDoublePurple); id <= int(TileID::touchDoublePurplePink); ++id) {
        const std::string n = TileName(id);
        names.push_back(n + "Unlit");
        names.push_back(n + "Left");
        names.push_back(n);
        // The one-colour doubles have no right-half picture: their half state always shows the left one.
        if (id >= int(TileID::touchDoubleBlueGreen)) names.push_back(n + "Right");
    }
    return names;
}

std::vector<std::string> MissingTilePictures() {
    std::vector<std::string> missing;
    const auto atlas = TileAtlas();
    for (const auto& name : TileAtlasLookups())
        if (!atlas || !atlas->Has(name)) missing.push_back(name);
    for (int id = 0; id < TileCount; ++id) {
        const std::string path = "Prefabs/tiles/" + TileName(id);
        if (!engine::Resources::LoadSprite(path)) missing.push_back(path);
    }
    return missing;
}

}  // namespace quorvel::content
