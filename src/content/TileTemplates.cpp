// One template per tile kind; the board loader turns, scales and parents the copies itself.
#include "content/TileTemplates.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "leveldoc/Tiles.h"

namespace quorvel::content {

namespace {
// Above the floor mesh, below the token and its indicators.
constexpr int kTileSortingOrder = 1;
}  // namespace

void RegisterTileTemplates() {
    for (int id = 0; id < TileCount; ++id) {
        const std::string name = TileName(id);
        const std::string path = "Prefabs/tiles/" + name;
        engine::Resources::RegisterTemplate(path, [name, path](engine::Scene& scene, engine::GameObject* parent) {
            engine::GameObject* tile = scene.CreateObject(name, parent);
            auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
            // Looked up per copy so that pictures registered after the templates still show.
            renderer->SpriteImage = engine::Resources::LoadSprite(path);
            renderer->SortingOrder = kTileSortingOrder;
            return tile;
        });
    }
}

}  // namespace quorvel::content
