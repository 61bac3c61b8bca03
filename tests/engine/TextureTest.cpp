// Pictures made ready for the GPU ahead of the first frame: premultiplied exactly as the blend expects, and
// halved level by level the way GL counts its levels.
#include <gtest/gtest.h>

#include "engine/Render.h"

using namespace quorvel::engine;

namespace {

TEST(TexturePreparation, PremultiplyRoundsLikeTheDivisionForEveryColourAndAlpha) {
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) {
            unsigned char px[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(255 - c), 7, static_cast<unsigned char>(a)};
            Premultiply(px, 1);
            ASSERT_EQ(px[0], (c * a + 127) / 255) << "c " << c << " a " << a;
            ASSERT_EQ(px[1], ((255 - c) * a + 127) / 255);
            ASSERT_EQ(px[3], a) << "alpha stays";
        }
}

TEST(TexturePreparation, LevelsHalveDownToOnePixelAndAverageThePremultipliedPixels) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},  // odd sizes round down, as GL's levels do
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        Texture t;
        t.Width = c.w;
        t.Height = c.h;
        // Opaque white and fully transparent red in a checkerboard: the red must not tint the average.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool white = (x + y) % 2 == 0;
                t.Pixels.insert(t.Pixels.end(), {255, static_cast<unsigned char>(white ? 255 : 0),
                                                 static_cast<unsigned char>(white ? 255 : 0), static_cast<unsigned char>(white ? 255 : 0)});
            }
        // Using the pixels up makes the same levels and leaves none behind.
        Texture usedUp = t;
        PrepareUpload(usedUp, false);
        PrepareUpload(t);
        EXPECT_EQ(usedUp.Levels, t.Levels) << c.w << "x" << c.h;
        EXPECT_TRUE(usedUp.Pixels.empty());
        EXPECT_EQ(t.Pixels.size(), size_t(c.w * c.h * 4)) << "kept when asked";
        ASSERT_EQ(t.Levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(t.Levels[i].size(), size_t(c.sizes[i].first * c.sizes[i].second * 4)) << c.w << "x" << c.h << " level " << i;
        if (c.w > 1) EXPECT_EQ(t.Levels[0][4], 0) << "a transparent pixel is black once premultiplied";
        if (c.w >= 2 && c.h >= 2) {
            const auto& half = t.Levels[1];
            EXPECT_EQ(half[0], half[1]) << "grey, not pink: " << int(half[0]) << " " << int(half[1]);
            EXPECT_EQ(half[0], 128);
            EXPECT_EQ(half[3], 128);
        }
    }
    Texture broken;
    broken.Width = 4;
    broken.Height = 4;
    broken.Pixels.resize(10);
    PrepareUpload(broken, false);
    EXPECT_TRUE(broken.Levels.empty()) << "too few pixels: nothing made, the renderer reports it";
    EXPECT_EQ(broken.Pixels.size(), 10u) << "and what there is stays";
}

}  // namespace
