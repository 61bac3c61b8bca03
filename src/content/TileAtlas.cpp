// Registers the pictures and checks that every name the board objects ask for is there.
#include "content/TileAtlas.h"

#include <algorithm>
#include <future>

#include "art/ArtEngine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/board/Push.h"
#include "game/board/TouchTile.h"
#include "game/board/TouchTileDouble.h"
#include "leveldoc/Tiles.h"

namespace quorvel::content {

namespace {
struct Made {
    std::optional<art::EnginePictures> pictures;
    std::string error;
};
// Set from other files' start-up code (a test program's), so made on first use.
PictureSource& Source() {
    static PictureSource source;
    return source;
}
std::future<Made> ahead;
int aheadCellPixels = 0;

Made Make(int cellPixels, bool forUpload) {
    Made made;
    if (!Source()) made.error = "the game has no source of pictures";
    else made.pictures = Source()(cellPixels, forUpload, &made.error);
    return made;
}
}  // namespace

void SetPictureSource(PictureSource s) {
    if (ahead.valid()) ahead.wait();
    Source() = std::move(s);
}

void DrawPicturesAhead(int cellPixels, bool forUpload) {
    if (ahead.valid()) ahead.wait();
    aheadCellPixels = cellPixels;
    ahead = std::async(std::launch::async, [=] { return Make(cellPixels, forUpload); });
}

void RegisterGamePictures(int cellPixels) {
    Made made;
    if (ahead.valid()) made = ahead.get();
    if (aheadCellPixels != cellPixels || (!made.pictures && made.error.empty())) made = Make(cellPixels, false);
    if (!made.pictures) return engine::Log::Error("no pictures: " + made.error);
    art::RegisterArt(*made.pictures);
}

std::shared_ptr<engine::SpriteAtlas> TileAtlas() { return engine::Resources::LoadAtlas("tiles"); }

std::vector<std::string> TileAtlasLookups() {
    // Asked of the board objects themselves, so that a renamed picture on either side shows up here.
    std::vector<std::string> names;
    for (Direction d : {Direction::up, Direction::right, Direction::down, Direction::left})
        names.push_back(PushLitSpriteName(d));
    const TouchColor colours[] = {TouchColor::blue, TouchColor::pink, TouchColor::green, TouchColor::purple};
    for (TouchColor s : colours) {
        for (TouchColor c : colours) names.push_back(TouchSpriteName(s, c));
        names.push_back(TouchSpriteName(s, TouchColor::off));
    }
    // Relies on the double touch kinds having consecutive ids from first to last.
    for (int id = int(TileID::touchDouble); id <= int(TileID::touchDoublePurplePink); ++id) {
        const DoubleSpriteNames n = DoubleTouchSpriteNames(static_cast<TileID>(id));
        // Empty names are skipped, and a name already listed is not added twice.
        for (const std::string* name : {&n.off, &n.left, &n.right, &n.lit})
            if (!name->empty() && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
    }
    return names;
}

std::vector<std::string> MissingTilePictures() {
    std::vector<std::string> missing;
    const auto atlas = TileAtlas();
    // Without an atlas every name counts as missing.
    for (const auto& name : TileAtlasLookups())
        if (!atlas || !atlas->Has(name)) missing.push_back(name);
    for (int id = 0; id < TileCount; ++id) {
        const std::string path = "Prefabs/tiles/" + TileName(id);
        if (!engine::Resources::LoadSprite(path)) missing.push_back(path);
    }
    return missing;
}

}  // namespace quorvel::content
