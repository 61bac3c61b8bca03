#include "content/BakedPictures.h"

#include <cctype>
#include <future>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

namespace quorvel::content {

namespace {

using nlohmann::json;

// The engine atlases of the pictures by the names the index keeps them under.
std::vector<std::pair<const char*, std::shared_ptr<engine::SpriteAtlas>*>> Atlases(art::EnginePictures& p) {
    return {{"tiles", &p.tiles}, {"templates", &p.templates}, {"faces", &p.faces}, {"player", &p.player}, {"ui", &p.ui}};
}

}  // namespace

std::string PicturesIndex(const art::EnginePictures& pictures, std::vector<BakedTexture>* textures) {
    std::map<const engine::Texture*, std::size_t> numbers;
    std::set<std::string> files;
    json list = json::array();
    auto number = [&](const std::shared_ptr<engine::Texture>& tex) {
        auto [it, added] = numbers.emplace(tex.get(), numbers.size());
        if (added) {
            // A plain file name from the texture's ("Prefabs/tiles" -> "Prefabs_tiles"), made unique.
            std::string stem = tex->Name;
            for (char& c : stem)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
            std::string file = "pictures/" + stem + ".png";
            for (int n = 2; !files.insert(file).second; ++n) file = "pictures/" + stem + "-" + std::to_string(n) + ".png";
            list.push_back({{"name", tex->Name}, {"file", file}, {"width", tex->Width}, {"height", tex->Height}});
            if (textures) textures->push_back({file, tex.get()});
        }
        return it->second;
    };
    auto sprite = [&](const engine::Sprite& s) {
        return json{{"name", s.Name},
                    {"texture", number(s.Tex)},
                    {"rect", {s.Rect.x, s.Rect.y, s.Rect.z, s.Rect.w}},
                    {"pivot", {s.Pivot.x, s.Pivot.y}},
                    {"ppu", s.PixelsPerUnit}};
    };
    json atlases = json::object();
    for (auto [key, atlas] : Atlases(const_cast<art::EnginePictures&>(pictures))) {
        json sprites = json::array();
        for (const auto& [name, s] : (*atlas)->All()) sprites.push_back(sprite(*s));
        atlases[key] = {{"name", (*atlas)->Name}, {"sprites", std::move(sprites)}};
    }
    json bodies = json::array();
    for (const auto& body : pictures.bodies) bodies.push_back(sprite(*body));
    const json index = {{"cellPixels", pictures.cellPixels}, {"textures", std::move(list)}, {"atlases", std::move(atlases)},
                        {"bodies", std::move(bodies)}};
    return index.dump(1) + "\n";
}

std::optional<art::EnginePictures> PicturesFromIndex(const std::string& text, const PngLoader& load, int cellPixels,
                                                     bool forUpload, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<art::EnginePictures> {
        if (error) *error = std::string(kPicturesIndex) + ": " + why;
        return std::nullopt;
    };
    const json index = json::parse(text, nullptr, false);
    if (index.is_discarded() || !index.is_object()) return fail("not a JSON object");
    try {
        art::EnginePictures out;
        out.cellPixels = index.at("cellPixels").get<int>();
        if (out.cellPixels != cellPixels)
            return fail("drawn for cells of " + std::to_string(out.cellPixels) + " pixels, not " + std::to_string(cellPixels));
        // Each page decoded (and prepared) on a worker of its own, as the drawing was: start-up waits for the
        // largest alone.
        struct Loaded {
            std::shared_ptr<engine::Texture> tex;
            std::string why;
        };
        std::vector<std::future<Loaded>> loading;
        for (const json& t : index.at("textures")) {
            auto tex = std::make_shared<engine::Texture>();
            tex->Name = t.at("name").get<std::string>();
            const std::string file = t.at("file").get<std::string>();
            const int width = t.at("width").get<int>(), height = t.at("height").get<int>();
            if (!load) {
                // Sizes only: a run that draws nothing keeps the sprites' names and sizes without any pixels.
                tex->Width = width;
                tex->Height = height;
                std::promise<Loaded> sized;
                sized.set_value({std::move(tex), {}});
                loading.push_back(sized.get_future());
                continue;
            }
            loading.push_back(std::async(std::launch::async, [=, &load]() mutable {
                Loaded out;
                if (!load(file, *tex, &out.why)) {
                    if (out.why.empty()) out.why = "cannot load " + file;
                    return out;
                }
                if (tex->Width != width || tex->Height != height ||
                    tex->Pixels.size() != std::size_t(tex->Width) * std::size_t(tex->Height) * 4) {
                    out.why = file + " is not the size the index gives";
                    return out;
                }
                tex->Version = 1;
                if (forUpload) engine::PrepareUpload(*tex, false);
                out.tex = std::move(tex);
                return out;
            }));
        }
        std::vector<std::shared_ptr<engine::Texture>> textures;
        std::string why;
        for (auto& f : loading) {
            Loaded l = f.get();
            if (!l.tex && why.empty()) why = l.why;
            textures.push_back(std::move(l.tex));
        }
        if (!why.empty()) return fail(why);
        auto sprite = [&](const json& s) -> std::shared_ptr<engine::Sprite> {
            const std::size_t n = s.at("texture").get<std::size_t>();
            if (n >= textures.size()) return nullptr;
            auto out = std::make_shared<engine::Sprite>();
            out->Name = s.at("name").get<std::string>();
            out->Tex = textures[n];
            const json& r = s.at("rect");
            out->Rect = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
            out->Pivot = {s.at("pivot").at(0).get<float>(), s.at("pivot").at(1).get<float>()};
            out->PixelsPerUnit = s.at("ppu").get<float>();
            if (out->Rect.x < 0 || out->Rect.y < 0 || out->Rect.z <= 0 || out->Rect.w <= 0 ||
                out->Rect.x + out->Rect.z > float(out->Tex->Width) || out->Rect.y + out->Rect.w > float(out->Tex->Height))
                return nullptr;
            return out;
        };
        for (auto [key, atlas] : Atlases(out)) {
            const json& a = index.at("atlases").at(key);
            *atlas = std::make_shared<engine::SpriteAtlas>();
            (*atlas)->Name = a.at("name").get<std::string>();
            for (const json& s : a.at("sprites")) {
                auto made = sprite(s);
                if (!made) return fail("a sprite of " + std::string(key) + " lies outside its texture");
                (*atlas)->Add(std::move(made));
            }
        }
        for (const json& b : index.at("bodies")) {
            auto made = sprite(b);
            if (!made) return fail("a body picture lies outside its texture");
            out.bodies.push_back(std::move(made));
        }
        return out;
    } catch (const json::exception& e) {
        return fail(std::string("malformed: ") + e.what());
    }
}

}  // namespace quorvel::content
