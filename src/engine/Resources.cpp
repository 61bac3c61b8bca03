// Resource registry and text asset loading.
#include "engine/Resources.h"

#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ShippedFiles.h"

namespace quorvel::engine {
namespace {
struct Registry {
    std::map<std::string, Resources::TemplateBuilder> templates;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};
Registry& R() {
    static Registry r;
    return r;
}
template <class Map>
typename Map::mapped_type Find(const Map& m, const std::string& key) {
    // A missing key gives a value-initialised result, a null shared_ptr for the maps used here,
    // and adds no entry as operator[] would.
    auto it = m.find(key);
    return it == m.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

void Resources::SetAssetsRoot(std::string root) { ShippedFiles::SetAssetsRoot(std::move(root)); }
const std::string& Resources::AssetsRoot() {
    static const std::string none;
    return ShippedFiles::Roots().empty() ? none : ShippedFiles::Roots().front();
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // Resource paths name files under the assets folder; nothing may climb out of it.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return std::nullopt;
    // The largest text asset is a level document (1 MiB at most); a few times that is plenty.
    constexpr std::size_t kMaxTextBytes = 4u << 20;
    return ShippedFiles::Read(path + ".txt", kMaxTextBytes, nullptr);
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    R().templates[path] = std::move(builder);
}
bool Resources::HasTemplate(const std::string& path) { return R().templates.count(path) > 0; }

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
    auto it = R().templates.find(path);
    if (it == R().templates.end()) {
        Log::Error("No object template '" + path + "'");
        return nullptr;
    }
    return it->second(SceneManager::ActiveScene(), parent);
}

void Resources::RegisterSprite(const std::string& path, std::shared_ptr<Sprite> s) { R().sprites[path] = std::move(s); }
std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) { return Find(R().sprites, path); }
void Resources::RegisterAtlas(const std::string& name, std::shared_ptr<SpriteAtlas> a) { R().atlases[name] = std::move(a); }
std::shared_ptr<SpriteAtlas> Resources::LoadAtlas(const std::string& name) { return Find(R().atlases, name); }
void Resources::RegisterMaterial(const std::string& path, std::shared_ptr<Material> m) {
    R().materials[path] = std::move(m);
}
std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) { return Find(R().materials, path); }
void Resources::RegisterClip(const std::string& name, std::shared_ptr<AudioClip> c) { R().clips[name] = std::move(c); }
std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& name) { return Find(R().clips, name); }

void Resources::Clear() { R() = Registry{}; }

}  // namespace quorvel::engine
