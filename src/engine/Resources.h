// Resources by path: level texts from the assets folder, and what content registers at start-up
// (object templates, sprites, atlases, materials, sound clips).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Audio.h"
#include "engine/Render.h"

namespace quorvel::engine {

class Resources {
public:
    using TemplateBuilder = std::function<GameObject*(Scene& scene, GameObject* parent)>;

    // The folder holding levels/ and other text assets: the first root of ShippedFiles.
    static void SetAssetsRoot(std::string root);
    static const std::string& AssetsRoot();
    // "levels/Introduction" reads <root>/levels/Introduction.txt; nullopt when absent or unreadable.
    static std::optional<std::string> LoadText(const std::string& path);

    // Object templates ("Prefabs/tiles/key"): Instantiate builds a fresh copy in the active scene.
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    // Null (and a log line) when no template has that path.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    static void RegisterSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);  // null when absent
    static void RegisterAtlas(const std::string& name, std::shared_ptr<SpriteAtlas> atlas);
    static std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& name);
    static void RegisterMaterial(const std::string& path, std::shared_ptr<Material> material);
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);
    static void RegisterClip(const std::string& name, std::shared_ptr<AudioClip> clip);
    static std::shared_ptr<AudioClip> LoadClip(const std::string& name);

    // Forgets everything registered (tests).
    static void Clear();
};

}  // namespace quorvel::engine
