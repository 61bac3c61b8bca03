// The pictures the build bakes: the PNGs and index in the build's assets hold exactly what the art code draws,
// the index reads back to the same engine objects, and a malformed index or picture is refused with its reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "art/ArtEngine.h"
#include "content/BakedPictures.h"
#include "content/TileAtlas.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ShippedFiles.h"
#include "platform/sdl/SdlPng.h"

namespace quorvel::test {
namespace {

using content::PicturesFromIndex;
using content::PicturesIndex;

std::vector<std::pair<const char*, std::shared_ptr<engine::SpriteAtlas>>> Atlases(const art::EnginePictures& p) {
    return {{"tiles", p.tiles}, {"templates", p.templates}, {"faces", p.faces}, {"player", p.player}, {"ui", p.ui}};
}

// The pixels a sprite shows, row by row.
std::vector<unsigned char> Shown(const engine::Sprite& s) {
    std::vector<unsigned char> out;
    const int x = int(s.Rect.x), y = int(s.Rect.y), w = int(s.Rect.z), h = int(s.Rect.w);
    for (int r = y; r < y + h; ++r) {
        auto row = s.Tex->Pixels.begin() + (std::ptrdiff_t(r) * s.Tex->Width + x) * 4;
        out.insert(out.end(), row, row + std::ptrdiff_t(w) * 4);
    }
    return out;
}

void ExpectSameSprite(const engine::Sprite& want, const engine::Sprite& got, const std::string& where) {
    EXPECT_EQ(want.Name, got.Name) << where;
    EXPECT_EQ(want.Rect, got.Rect) << where;
    EXPECT_EQ(want.Pivot, got.Pivot) << where;
    EXPECT_EQ(want.PixelsPerUnit, got.PixelsPerUnit) << where;
    EXPECT_EQ(want.Tex->Name, got.Tex->Name) << where;
    EXPECT_TRUE(Shown(want) == Shown(got)) << where << ": the pixels differ";
}

void ExpectSamePictures(const art::EnginePictures& want, const art::EnginePictures& got) {
    ASSERT_EQ(want.cellPixels, got.cellPixels);
    const auto wanted = Atlases(want), gotten = Atlases(got);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const auto& [key, w] = wanted[i];
        const auto& g = gotten[i].second;
        ASSERT_TRUE(g) << key;
        EXPECT_EQ(w->Name, g->Name) << key;
        ASSERT_EQ(w->Count(), g->Count()) << key;
        for (const auto& [name, sprite] : w->All()) {
            ASSERT_TRUE(g->Has(name)) << key << "/" << name;
            ExpectSameSprite(*sprite, *g->All().at(name), std::string(key) + "/" + name);
        }
    }
    ASSERT_EQ(want.bodies.size(), got.bodies.size());
    for (std::size_t i = 0; i < want.bodies.size(); ++i) ExpectSameSprite(*want.bodies[i], *got.bodies[i], "body");
}

std::size_t Pages(const art::EnginePictures& p) {
    std::set<const engine::Texture*> pages;
    for (const auto& [key, atlas] : Atlases(p))
        for (const auto& [name, sprite] : atlas->All()) pages.insert(sprite->Tex.get());
    for (const auto& body : p.bodies) pages.insert(body->Tex.get());
    return pages.size();
}

bool LoadShippedPng(const std::string& file, engine::Texture& out, std::string* error) {
    const auto bytes = engine::ShippedFiles::Read(file, 64u << 20, error);
    platform::RgbaPicture picture;
    if (!bytes || !platform::DecodePng(*bytes, picture, error)) return false;
    out.Width = picture.width;
    out.Height = picture.height;
    out.Pixels = std::move(picture.pixels);
    return true;
}

TEST(BakedPicturesTest, TheBuildsPicturesAreWhatTheArtCodeDraws) {
    std::string error;
    const auto index = engine::ShippedFiles::Read(content::kPicturesIndex, 1u << 20, &error);
    ASSERT_TRUE(index) << error;
    const auto baked = PicturesFromIndex(*index, LoadShippedPng, 128, false, &error);
    ASSERT_TRUE(baked) << error;
    const art::EnginePictures drawn = art::DrawArt(128, false);
    ExpectSamePictures(drawn, *baked);
    // Sprites that share a page share its texture, as drawn: the GPU holds each page once.
    EXPECT_EQ(Pages(drawn), Pages(*baked));
}

// The pictures at a small size, written and read back in memory: the index alone, without PNG files.
class BakedIndexTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        drawn = new art::EnginePictures(art::DrawArt(32, false));
        index = new std::string(PicturesIndex(*drawn, &textures));
    }
    static bool Load(const std::string& file, engine::Texture& out, std::string* error) {
        for (const auto& t : textures)
            if (t.file == file) {
                out.Width = t.texture->Width;
                out.Height = t.texture->Height;
                out.Pixels = t.texture->Pixels;
                return true;
            }
        *error = "no file " + file;
        return false;
    }
    static inline art::EnginePictures* drawn = nullptr;
    static inline std::string* index = nullptr;
    static inline std::vector<content::BakedTexture> textures;
};

TEST_F(BakedIndexTest, ReadsBackTheSamePicturesEachPageOnce) {
    std::string error;
    const auto read = PicturesFromIndex(*index, Load, 32, false, &error);
    ASSERT_TRUE(read) << error;
    ExpectSamePictures(*drawn, *read);
    // Plain, distinct file names under pictures/ (texture names may hold a slash).
    std::set<std::string> files;
    for (const auto& t : textures) {
        EXPECT_EQ(t.file.rfind("pictures/", 0), 0u) << t.file;
        EXPECT_EQ(t.file.find('/', 9), std::string::npos) << t.file;
        EXPECT_TRUE(files.insert(t.file).second) << t.file;
    }
    // Made for the GPU, a texture's levels stand in for its pixels, as DrawArt's do.
    const auto uploaded = PicturesFromIndex(*index, Load, 32, true, &error);
    ASSERT_TRUE(uploaded) << error;
    const auto& tex = *uploaded->tiles->All().begin()->second->Tex;
    EXPECT_TRUE(tex.Pixels.empty());
    EXPECT_FALSE(tex.Levels.empty());
}

TEST_F(BakedIndexTest, WithoutALoaderKeepsNamesAndSizesAndNoPixels) {
    std::string error;
    const auto sized = PicturesFromIndex(*index, nullptr, 32, true, &error);
    ASSERT_TRUE(sized) << error;
    const auto wanted = Atlases(*drawn), gotten = Atlases(*sized);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        for (const auto& [name, want] : wanted[i].second->All()) {
            ASSERT_TRUE(gotten[i].second->Has(name)) << wanted[i].first << "/" << name;
            const auto& got = *gotten[i].second->All().at(name);
            EXPECT_EQ(want->Rect, got.Rect) << name;
            EXPECT_EQ(want->Pivot, got.Pivot) << name;
            EXPECT_EQ(want->WorldSize(), got.WorldSize()) << name;
            EXPECT_EQ(want->Tex->Width, got.Tex->Width) << name;
            EXPECT_EQ(want->Tex->Height, got.Tex->Height) << name;
            EXPECT_TRUE(got.Tex->Pixels.empty() && got.Tex->Levels.empty()) << name;
        }
    EXPECT_EQ(drawn->bodies.size(), sized->bodies.size());
}

TEST_F(BakedIndexTest, RefusesAMalformedIndexWithItsReason) {
    using nlohmann::json;
    const json good = json::parse(*index);
    struct Case {
        const char* name;
        std::function<std::string()> text;
        const char* reason;
    };
    auto edited = [&](std::function<void(json&)> edit) {
        return [=] {
            json j = good;
            edit(j);
            return j.dump();
        };
    };
    const Case cases[] = {
        {"not JSON", [] { return std::string("{\"cellPixels\": 3"); }, "not a JSON object"},
        {"empty", [] { return std::string(); }, "not a JSON object"},
        {"another cell size", edited([](json& j) { j["cellPixels"] = 64; }), "not 32"},
        {"no atlases", edited([](json& j) { j.erase("atlases"); }), "malformed"},
        {"a number where a name goes", edited([](json& j) { j["textures"][0]["name"] = 7; }), "malformed"},
        {"a missing file", edited([](json& j) { j["textures"][0]["file"] = "pictures/gone.png"; }), "no file pictures/gone.png"},
        {"a size the picture does not have", edited([](json& j) { j["textures"][0]["width"] = 9999; }), "not the size"},
        {"a sprite past its page",
         edited([](json& j) { j["atlases"]["ui"]["sprites"][0]["rect"][0] = 1e6; }), "outside its texture"},
        {"a sprite of no texture", edited([](json& j) { j["bodies"][0]["texture"] = 999; }), "outside its texture"},
        {"a negative rectangle", edited([](json& j) { j["atlases"]["tiles"]["sprites"][0]["rect"][2] = -4; }),
         "outside its texture"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PicturesFromIndex(c.text(), Load, 32, false, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.rfind(content::kPicturesIndex, 0), 0u) << c.name << ": " << error;
    }
}

TEST(BakedPngTest, DecodesWhatItWritesAndRefusesWhatIsNoPng) {
    // Straight alpha survives as it is, even where it is faint (a premultiplying writer would round these).
    const std::vector<unsigned char> pixels = {255, 10, 3, 1, 7, 200, 90, 128, 0, 0, 0, 0, 12, 34, 56, 255};
    const std::string path = ::testing::TempDir() + "baked-png-test.png";
    std::string error;
    ASSERT_TRUE(platform::WritePng(path, 2, 2, pixels.data(), &error)) << error;
    std::string why;
    const auto bytes = engine::ShippedFiles::ReadPlainFile(path, 1u << 20, &why);
    ASSERT_TRUE(bytes) << why;
    platform::RgbaPicture read;
    ASSERT_TRUE(platform::DecodePng(*bytes, read, &error)) << error;
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, pixels);
    for (const std::string& bad : {std::string(), std::string("not a picture"), bytes->substr(0, bytes->size() / 2)}) {
        error.clear();
        EXPECT_FALSE(platform::DecodePng(bad, read, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(BakedPicturesTest, WithoutPicturesTheGameSaysWhyAndRegistersNone) {
    engine::Log::Clear();
    engine::Resources::RegisterAtlas("tiles", nullptr);
    content::SetPictureSource([](int, bool, std::string* error) -> std::optional<art::EnginePictures> {
        *error = "pictures/index.json: not a JSON object";
        return std::nullopt;
    });
    content::RegisterGamePictures();
    EXPECT_TRUE(engine::Log::Contains("no pictures: pictures/index.json: not a JSON object"));
    EXPECT_FALSE(content::TileAtlas());
    EXPECT_FALSE(content::MissingTilePictures().empty());
    // Back to drawing, as the other tests of this program expect.
    content::SetPictureSource([](int cellPixels, bool forUpload, std::string*) {
        return std::optional<art::EnginePictures>(art::DrawArt(cellPixels, forUpload));
    });
    content::RegisterGamePictures();
    EXPECT_TRUE(content::MissingTilePictures().empty());
}

}  // namespace
}  // namespace quorvel::test
