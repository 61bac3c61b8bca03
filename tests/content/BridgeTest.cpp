// The hand-over to the engine: resources appear under the names the game asks for, at the sizes it expects.
#include <gtest/gtest.h>

#include "art/ArtEngine.h"
#include "synth/SynthEngine.h"
#include "engine/Resources.h"

using namespace quorvel;

TEST(ArtEngine, RegistersTheAtlasesAndTileSpritesTheGameLooksUp) {
    engine::Resources::Clear();
    art::RegisterArt(32);
    auto tiles = engine::Resources::LoadAtlas("tiles");
    ASSERT_TRUE(tiles);
    for (const char* name : {"launchUpLit", "touchPinkGreen", "touchDoubleBlueGreenRight"})
        EXPECT_TRUE(tiles->Has(name)) << name;
    // A sprite's rectangle is where the atlas drew it, on the one shared page.
    const art::Atlas drawn = art::BuildTileAtlas(32);
    const art::AtlasSprite* s = drawn.Find("touchPinkGreen");
    auto e = tiles->GetSprite("touchPinkGreen");
    EXPECT_EQ(e->Rect, glm::vec4(s->X, s->Y, s->Width, s->Height));
    EXPECT_EQ(e->Tex, tiles->GetSprite("launchUpLit")->Tex);
    EXPECT_EQ(e->Tex->Pixels, drawn.Page.Pixels);
    // 2.56 world units wide whatever the drawing resolution.
    EXPECT_FLOAT_EQ(e->WorldSize().x, 2.56f);

    for (const std::string& kind : art::TileKindNames())
        EXPECT_TRUE(engine::Resources::LoadSprite("Prefabs/tiles/" + kind)) << kind;
    auto faces = engine::Resources::LoadAtlas("faces");
    ASSERT_TRUE(faces);
    EXPECT_EQ(faces->Count(), std::size_t(art::FaceCount));
    auto body = engine::Resources::LoadSprite("player/playerGreen");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Tex->Width, 32);  // its own texture, not the atlas page
    // The token's page keeps its other pictures, and no second copy of the bodies.
    auto player = engine::Resources::LoadAtlas("player");
    ASSERT_TRUE(player);
    for (const char* name : {"optionIndicator", "cantMove1", "trail"}) EXPECT_TRUE(player->Has(name)) << name;
    EXPECT_FALSE(player->Has("playerGreen"));
    EXPECT_TRUE(engine::Resources::LoadAtlas("ui")->Has("coin"));
    engine::Resources::Clear();
}

TEST(ArtEngine, TemplatePicturesThatAreTilePicturesComeFromTheTilePage) {
    engine::Resources::Clear();
    art::RegisterArt(32);
    auto tiles = engine::Resources::LoadAtlas("tiles");
    ASSERT_TRUE(tiles);
    // The dark touch kind is the unlit tile picture: one copy, on the tile page.
    auto dark = engine::Resources::LoadSprite("Prefabs/tiles/touchBlue");
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->Name, "touchBlue");
    EXPECT_EQ(dark->Tex, tiles->GetSprite("touchBlueUnlit")->Tex);
    EXPECT_EQ(dark->Rect, tiles->GetSprite("touchBlueUnlit")->Rect);
    // A picture of its own stays on the template page.
    auto wall = engine::Resources::LoadSprite("Prefabs/tiles/wall");
    ASSERT_TRUE(wall);
    EXPECT_NE(wall->Tex, dark->Tex);
    engine::Resources::Clear();
}

TEST(ArtEngine, SamePictureMatchesExactPixelsOnStraightAndPremultipliedPages) {
    auto picture = [](std::uint8_t alpha, std::uint8_t red) {
        art::Image img(5, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                std::uint8_t* p = img.At(x, y);
                p[0] = std::uint8_t(red + x), p[1] = std::uint8_t(10 * y), p[2] = 7, p[3] = alpha;
            }
        return img;
    };
    for (bool prepared : {false, true}) {
        art::AtlasBuilder b("page");
        ASSERT_TRUE(b.Add("a", picture(255, 100)));
        ASSERT_TRUE(b.Add("b", picture(128, 40)));
        auto atlas = art::ToEngineAtlas(b.Build(), 32.f, prepared);
        auto found = art::SamePicture(*atlas, picture(128, 40));
        ASSERT_TRUE(found) << prepared;
        EXPECT_EQ(found->Name, "b");
        art::Image off = picture(128, 40);
        off.At(4, 3)[1] ^= 1;  // one channel of one pixel
        EXPECT_FALSE(art::SamePicture(*atlas, off)) << prepared;
        EXPECT_FALSE(art::SamePicture(*atlas, picture(128, 41))) << prepared;
        EXPECT_FALSE(art::SamePicture(*atlas, art::Image(5, 5))) << "another size";
    }
}

TEST(SynthEngine, RegistersAClipPerSlotAndTheTracksOnlyWhenAsked) {
    engine::Resources::Clear();
    synth::RegisterSounds(false);
    for (const std::string& name : synth::SoundEffectNames()) {
        auto clip = engine::Resources::LoadClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Channels, 1);
        EXPECT_GT(clip->Length(), 0.05f) << name;
    }
    EXPECT_FALSE(engine::Resources::LoadClip("menu"));
    synth::RegisterSounds(true);
    for (const std::string& name : synth::TrackNames()) {
        auto clip = engine::Resources::LoadClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Channels, 2);
    }
    engine::Resources::Clear();
}
