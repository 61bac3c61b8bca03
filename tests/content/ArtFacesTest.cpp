// The token's faces, bodies and marks, and the menu icons: present under their names and telling apart.
#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "art/ArtFaces.h"
#include "art/ArtIcons.h"

using namespace quorvel::art;
using namespace quorvel::art::probe;

TEST(ArtFaces, TwelveDistinctFacesOnATransparentGround) {
    const Atlas faces = BuildFaceAtlas(64);
    ASSERT_EQ(faces.Count(), std::size_t(FaceCount));  // the shop counts faces by the atlas
    std::vector<Image> imgs;
    for (int i = 0; i < FaceCount; ++i) {
        const Image img = faces.Extract("face" + std::to_string(i));
        ASSERT_FALSE(img.Empty()) << "face" << i;
        EXPECT_GT(OpaquePixels(img), 40) << "face" << i << " is blank";
        // The body shows through around the features.
        EXPECT_EQ(img.At(0, 0)[3], 0);
        EXPECT_EQ(img.At(63, 63)[3], 0);
        imgs.push_back(img);
    }
    for (int i = 0; i < FaceCount; ++i)
        for (int j = i + 1; j < FaceCount; ++j)
            EXPECT_GT(DifferentShare(imgs[i], imgs[j]), 0.01f) << "face" << i << " looks like face" << j;
    EXPECT_FALSE(faces.Contains("face12"));
}

TEST(ArtFaces, BodiesAreRoundDiscsInTheirOwnColour) {
    const Atlas player = BuildPlayerAtlas(64);
    const std::pair<const char*, int> bodies[] = {
        {"playerBlue", 1}, {"playerPink", 2}, {"playerGreen", 3}, {"playerPurple", 4}};
    for (const auto& [name, colour] : bodies) {
        const Image img = player.Extract(name);
        ASSERT_FALSE(img.Empty()) << name;
        // A solid disc: about pi/4 of the square opaque, the corners clear.
        const float disc = float(OpaquePixels(img, 0.99f)) / float(img.Width * img.Height);
        EXPECT_NEAR(disc, 0.754f, 0.04f) << name << " is not a solid round body";
        EXPECT_EQ(img.At(0, 0)[3], 0) << name << " corner";
        EXPECT_EQ(img.At(img.Width - 1, img.Height - 1)[3], 0) << name << " corner";
        EXPECT_EQ(NearestTokenColor(Patch(img, 0.5f, 0.6f, 4)), colour) << name;
    }
    for (const char* name : {"optionIndicator", "cantMove1", "trail"}) {
        const Image img = player.Extract(name);
        ASSERT_FALSE(img.Empty()) << name;
        EXPECT_GT(OpaquePixels(img, 0.2f), 0) << name;
    }
    // The notice is a wide badge; the trail fades out along its length.
    EXPECT_EQ(player.Find("cantMove1")->Width, 2 * player.Find("cantMove1")->Height);
    const Image trail = player.Extract("trail");
    EXPECT_GT(trail.At(0, trail.Height / 2)[3], trail.At(trail.Width - 1, trail.Height / 2)[3]);
}

TEST(ArtIcons, EveryIconIsDrawnAndTintableGlyphsAreWhite) {
    const Atlas ui = BuildIconAtlas(48);
    ASSERT_EQ(ui.Count(), IconNames().size());
    for (const std::string& name : IconNames()) {
        const Image img = ui.Extract(name);
        ASSERT_FALSE(img.Empty()) << name;
        EXPECT_GT(OpaquePixels(img), 48 * 48 / 30) << name << " is blank";
    }
    for (const std::string& name : BackgroundShapeNames()) EXPECT_TRUE(ui.Contains(name)) << name;
    // A hover tint multiplies the picture; only white glyphs take black and white tints as asked.
    for (const char* name : {"play", "pause", "reset", "undo", "arrowLeft", "arrowRight", "cross", "check",
                             "home", "settings", "sound", "music", "panel", "shapeCircle", "shapeStar"}) {
        const Image img = ui.Extract(name);
        for (int y = 0; y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x)
                if (img.At(x, y)[3] > 200) {
                    ASSERT_GT(Luma(img.ColorAt(x, y)), 0.95f) << name;
                }
    }
}
