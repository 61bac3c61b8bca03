// The atlas packer and the canvas: sprites land where the atlas says, never overlap, and keep straight alpha.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "art/ArtAtlas.h"
#include "art/ArtCanvas.h"

using namespace quorvel::art;

namespace {

Image Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.At(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return img;
}

}  // namespace

TEST(ArtAtlas, PacksSpritesWithoutOverlapAndKeepsTheirPixels) {
    AtlasBuilder b("test", 2);
    // Mixed sizes, so that shelves of different heights are needed.
    const int sizes[][2] = {{30, 10}, {8, 40}, {64, 64}, {5, 5}, {100, 3}, {17, 23}, {33, 33}, {1, 1}};
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(
            b.Add("s" + std::to_string(i), Solid(sizes[i][0], sizes[i][1], std::uint8_t(i * 30), 7, 9)));
    const Atlas a = b.Build();
    ASSERT_EQ(a.Count(), 8u);
    for (int i = 0; i < 8; ++i) {
        const AtlasSprite* s = a.Find("s" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Width, sizes[i][0]);
        EXPECT_EQ(s->Height, sizes[i][1]);
        // Inside the page with its padding.
        EXPECT_GE(s->X, 2);
        EXPECT_GE(s->Y, 2);
        EXPECT_LE(s->X + s->Width + 2, a.Page.Width);
        EXPECT_LE(s->Y + s->Height + 2, a.Page.Height);
        // Every pixel of the sprite's rectangle is its own colour: nothing else was drawn over it.
        const Image e = a.Extract(s->Name);
        for (int y = 0; y < e.Height; ++y)
            for (int x = 0; x < e.Width; ++x) ASSERT_EQ(e.At(x, y)[0], std::uint8_t(i * 30)) << s->Name;
        for (int j = 0; j < i; ++j) {
            const AtlasSprite* o = a.Find("s" + std::to_string(j));
            // The padded rectangles [X - 2, X + W + 2) must not meet.
            const bool apart = s->X + s->Width + 2 <= o->X - 2 || o->X + o->Width + 2 <= s->X - 2 ||
                               s->Y + s->Height + 2 <= o->Y - 2 || o->Y + o->Height + 2 <= s->Y - 2;
            EXPECT_TRUE(apart) << s->Name << " overlaps " << o->Name;
        }
    }
    // No bigger than it needs to be: sides in steps of 32, and no step of either side left empty.
    EXPECT_EQ(a.Page.Width % 32, 0);
    EXPECT_EQ(a.Page.Height % 32, 0);
    int right = 0, bottom = 0;
    for (const AtlasSprite& s : a.Sprites) {
        right = std::max(right, s.X + s.Width + 2);
        bottom = std::max(bottom, s.Y + s.Height + 2);
    }
    EXPECT_GT(right, a.Page.Width - 32);
    EXPECT_GT(bottom, a.Page.Height - 32);
}

TEST(ArtAtlas, PagesOfManyEqualSpritesAreNearlyFull) {
    // Like the tile pictures: dozens of cells of one size. A power-of-two page left about half of it empty.
    for (int count : {12, 34, 61}) {
        AtlasBuilder b("cells", 2);
        for (int i = 0; i < count; ++i) ASSERT_TRUE(b.Add("c" + std::to_string(i), Solid(128, 128, 1, 2, 3)));
        const Atlas a = b.Build();
        const double used = double(count) * 132 * 132 / (double(a.Page.Width) * a.Page.Height);
        EXPECT_GT(used, 0.8) << count << " cells on " << a.Page.Width << "x" << a.Page.Height;
        EXPECT_LE(std::max(a.Page.Width, a.Page.Height), 3 * std::min(a.Page.Width, a.Page.Height)) << count;
    }
}

TEST(ArtAtlas, RepeatsBorderPixelsIntoThePadding) {
    AtlasBuilder b("pad", 2);
    b.Add("red", Solid(4, 4, 255, 0, 0));
    b.Add("blue", Solid(4, 4, 0, 0, 255));
    const Atlas a = b.Build();
    const AtlasSprite* s = a.Find("red");
    ASSERT_NE(s, nullptr);
    // Just outside the rectangle on each side the colour is still the sprite's, so filtering cannot bleed.
    EXPECT_EQ(a.Page.At(s->X - 1, s->Y)[0], 255);
    EXPECT_EQ(a.Page.At(s->X + s->Width, s->Y)[0], 255);
    EXPECT_EQ(a.Page.At(s->X, s->Y - 1)[0], 255);
    EXPECT_EQ(a.Page.At(s->X, s->Y + s->Height)[0], 255);
}

TEST(ArtAtlas, RefusesDuplicatesAndEmptyPicturesAndAnswersUnknownNamesWithNothing) {
    AtlasBuilder b("dup");
    EXPECT_TRUE(b.Add("a", Solid(2, 2, 10, 0, 0)));
    EXPECT_FALSE(b.Add("a", Solid(2, 2, 20, 0, 0)));  // the first one stays
    EXPECT_FALSE(b.Add("empty", Image()));
    EXPECT_FALSE(b.Add("", Solid(2, 2, 0, 0, 0)));
    const Atlas a = b.Build();
    EXPECT_EQ(a.Count(), 1u);
    EXPECT_EQ(a.Extract("a").At(0, 0)[0], 10);
    EXPECT_EQ(a.Find("nope"), nullptr);
    EXPECT_TRUE(a.Extract("nope").Empty());
    EXPECT_EQ(AtlasBuilder("none").Build().Count(), 0u);
}

TEST(ArtCanvas, HandsBackStraightAlphaInRgbaOrder) {
    Canvas c(4, 4);
    cairo_set_source_rgba(c.Cr(), 1.0, 0.5, 0.0, 0.5);
    cairo_paint(c.Cr());
    const Image img = c.Finish();
    const std::uint8_t* p = img.At(1, 1);
    // Premultiplied data would read (128, 64, 0); the engine's textures expect the colour itself.
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[1], 128, 2);
    EXPECT_EQ(p[2], 0);
    EXPECT_NEAR(p[3], 128, 1);
}

TEST(ArtCanvas, RotatesClockwiseByQuarterTurns) {
    Image img(3, 2);  // a marked top-left pixel
    img.At(0, 0)[0] = 255;
    const Image q = RotateClockwise(img, 1);
    ASSERT_EQ(q.Width, 2);
    ASSERT_EQ(q.Height, 3);
    EXPECT_EQ(q.At(1, 0)[0], 255);  // top-left goes to top-right
    EXPECT_EQ(RotateClockwise(img, 2).At(2, 1)[0], 255);
    EXPECT_EQ(RotateClockwise(img, 3).At(0, 2)[0], 255);
    EXPECT_EQ(RotateClockwise(img, 4).Pixels, img.Pixels);
    EXPECT_EQ(RotateClockwise(img, -1).Pixels, RotateClockwise(img, 3).Pixels);
}

TEST(ArtCanvas, WritesAPngThatCairoReadsBack) {
    const std::string path = std::string(QUORVEL_BINARY_DIR) + "/art_canvas_test.png";
    Image img = Solid(5, 3, 1, 2, 3);
    ASSERT_TRUE(img.WritePng(path));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 5);
    EXPECT_EQ(cairo_image_surface_get_height(s), 3);
    cairo_surface_destroy(s);
    EXPECT_FALSE(Image().WritePng(path));
    EXPECT_FALSE(img.WritePng("/nonexistent-dir/x.png"));
}
