// The tile pictures: every name the board objects look up exists, and each shows the colours and direction
// its name promises (a swapped colour or arrow would light the wrong picture in play).
#include <gtest/gtest.h>

#include <set>

#include "PixelProbe.h"
#include "art/ArtTiles.h"
#include "leveldoc/Tiles.h"

using namespace quorvel::art;
using namespace quorvel::art::probe;

namespace {

constexpr int kPx = 64;

const Atlas& Tiles() {
    static const Atlas a = BuildTileAtlas(kPx);
    return a;
}
const Atlas& Templates() {
    static const Atlas a = BuildTileTemplateAtlas(kPx);
    return a;
}

enum { off = 0, blue = 1, pink = 2, green = 3, purple = 4 };

// Single touch tiles: solution colour, lighting colour (off = dark), the picture's name.
struct SingleCase {
    int solution, shown;
    const char* name;
};
const SingleCase kSingles[] = {
    {blue, blue, "touchBlue"},         {blue, pink, "touchBluePink"},
    {blue, green, "touchBlueGreen"},   {blue, purple, "touchBluePurple"},
    {blue, off, "touchBlueUnlit"},     {pink, blue, "touchPinkBlue"},
    {pink, pink, "touchPink"},         {pink, green, "touchPinkGreen"},
    {pink, purple, "touchPinkPurple"}, {pink, off, "touchPinkUnlit"},
    {green, blue, "touchGreenBlue"},   {green, pink, "touchGreenPink"},
    {green, green, "touchGreen"},      {green, purple, "touchGreenPurple"},
    {green, off, "touchGreenUnlit"},   {purple, blue, "touchPurpleBlue"},
    {purple, pink, "touchPurplePink"}, {purple, green, "touchPurpleGreen"},
    {purple, purple, "touchPurple"},   {purple, off, "touchPurpleUnlit"},
};

// Double touch tiles: name, left colour, right colour; the state pictures are derived from the name.
struct DoubleCase {
    const char* name;
    int left, right;
};
const DoubleCase kDoubles[] = {
    {"touchDoublePurple", purple, purple},     {"touchDoublePink", pink, pink},
    {"touchDoubleGreen", green, green},        {"touchDoubleBlue", blue, blue},
    {"touchDoubleBlueGreen", blue, green},     {"touchDoubleBluePurple", blue, purple},
    {"touchDoubleGreenPurple", green, purple}, {"touchDoublePinkGreen", pink, green},
    {"touchDoublePinkBlue", pink, blue},       {"touchDoublePurplePink", purple, pink},
};

bool IsDark(const Rgba& c) {
    return Luma(c) < 0.3f && c.a > 0.9f;
}

void ExpectLit(const Rgba& c, int colour, const std::string& what) {
    EXPECT_GT(c.a, 0.9f) << what;
    EXPECT_GT(Luma(c), 0.35f) << what;
    EXPECT_EQ(NearestTokenColor(c), colour) << what;
}

// Row (or column) of an arrow picture where the arrow is widest: the base of its head, towards the tip.
int WidestLine(const Image& img, bool rows, bool lit) {
    int best = -1, bestCount = -1;
    const int lines = rows ? img.Height : img.Width;
    for (int i = 0; i < lines; ++i) {
        int count = 0;
        for (int j = 0; j < (rows ? img.Width : img.Height); ++j) {
            const Rgba c = rows ? img.ColorAt(j, i) : img.ColorAt(i, j);
            count += lit ? (c.a > 0.97f && Luma(c) > 0.6f) : (Luma(c) > 0.3f && c.a > 0.5f);
        }
        if (count > bestCount) bestCount = count, best = i;
    }
    return best;
}

}  // namespace

TEST(ArtTiles, SingleTouchPicturesShowTheLightingColourInsideARingOfTheSolutionColour) {
    for (const SingleCase& c : kSingles) {
        const Image img = Tiles().Extract(c.name);
        ASSERT_FALSE(img.Empty()) << c.name << " is missing from the tile atlas";
        const Rgba fill = Patch(img, 0.25f, 0.75f);
        const Rgba ring = Patch(img, 0.5f, 0.095f, 1);
        ExpectLit(ring, c.solution, std::string(c.name) + " ring");
        if (c.shown == off) {
            EXPECT_TRUE(IsDark(fill)) << c.name;
        } else {
            ExpectLit(fill, c.shown, std::string(c.name) + " face");
        }
    }
}

TEST(ArtTiles, DoubleTouchPicturesLightExactlyTheHalvesTheirStateNames) {
    for (const DoubleCase& d : kDoubles) {
        const std::string n = d.name;
        struct State {
            std::string name;
            bool left, right;
        };
        std::vector<State> states = {{n + "Unlit", false, false}, {n + "Left", true, false}, {n, true, true}};
        if (d.left != d.right) states.push_back({n + "Right", false, true});
        for (const State& s : states) {
            const Image img = Tiles().Extract(s.name);
            ASSERT_FALSE(img.Empty()) << s.name << " is missing from the tile atlas";
            const Rgba l = Patch(img, 0.27f, 0.75f), r = Patch(img, 0.73f, 0.75f);
            if (s.left) {
                ExpectLit(l, d.left, s.name + " left");
            } else {
                EXPECT_TRUE(IsDark(l)) << s.name << " left";
            }
            if (s.right) {
                ExpectLit(r, d.right, s.name + " right");
            } else {
                EXPECT_TRUE(IsDark(r)) << s.name << " right";
            }
        }
        // A one-colour double always shows its left picture when half lit; it has no right picture.
        if (d.left == d.right) {
            EXPECT_FALSE(Tiles().Contains(n + "Right")) << n;
        }
    }
    EXPECT_TRUE(Tiles().Contains("touchDouble"));
}

TEST(ArtTiles, TileAtlasHoldsExactlyTheLookedUpNames) {
    std::set<std::string> expected = {"launchUpLit", "launchRightLit", "launchDownLit", "launchLeftLit",
                                      "touchDouble"};
    for (const SingleCase& c : kSingles) expected.insert(c.name);
    for (const DoubleCase& d : kDoubles) {
        const std::string n = d.name;
        expected.insert({n, n + "Unlit", n + "Left"});
        if (d.left != d.right) expected.insert(n + "Right");
    }
    std::set<std::string> actual;
    for (const AtlasSprite& s : Tiles().Sprites) {
        actual.insert(s.Name);
        EXPECT_EQ(s.Width, kPx);
        EXPECT_EQ(s.Height, kPx);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(std::vector<std::string>(TileAtlasNames()).size(), Tiles().Count());
}

TEST(ArtTiles, ArrowsPointTheWayTheirTilesPush) {
    struct ArrowCase {
        const Atlas& atlas;
        const char* name;
        bool lit;
        bool rows;         // widest along rows (up/down) or columns (left/right)
        bool towardStart;  // the head lies in the top (up) or left (left) half
    };
    const ArrowCase cases[] = {
        {Tiles(), "launchUpLit", true, true, true},    {Tiles(), "launchDownLit", true, true, false},
        {Tiles(), "launchLeftLit", true, false, true}, {Tiles(), "launchRightLit", true, false, false},
        {Templates(), "pushUp", false, true, true},    {Templates(), "pushDown", false, true, false},
        {Templates(), "pushLeft", false, false, true}, {Templates(), "pushRight", false, false, false},
    };
    for (const ArrowCase& c : cases) {
        const Image img = c.atlas.Extract(c.name);
        ASSERT_FALSE(img.Empty()) << c.name;
        const int line = WidestLine(img, c.rows, c.lit);
        if (c.towardStart) {
            EXPECT_LT(line, kPx / 2) << c.name;
        } else {
            EXPECT_GT(line, kPx / 2) << c.name;
        }
    }
}

TEST(ArtTiles, EveryTileKindHasItsOwnPictureUnderItsCatalogueName) {
    ASSERT_EQ(TileKindNames().size(), std::size_t(quorvel::TileCount));
    for (int i = 0; i < quorvel::TileCount; ++i) {
        const std::string& name = quorvel::TileName(i);
        EXPECT_EQ(TileKindNames()[i], name);
        const Image img = Templates().Extract(name);
        ASSERT_FALSE(img.Empty()) << name << " has no picture";
        EXPECT_GT(OpaquePixels(img), kPx * kPx / 20) << name << " is blank";
    }
    EXPECT_EQ(Templates().Count(), std::size_t(quorvel::TileCount));
    // Touch kinds start dark in their solution colour; drops show theirs. Green precedes pink among the
    // kinds.
    const std::pair<const char*, int> coloured[] = {
        {"touchBlue", blue}, {"touchGreen", green}, {"touchPink", pink}, {"touchPurple", purple},
        {"dropBlue", blue},  {"dropGreen", green},  {"dropPink", pink},  {"dropPurple", purple}};
    for (const auto& [name, colour] : coloured) {
        const Image img = Templates().Extract(name);
        const bool drop = std::string(name).rfind("drop", 0) == 0;
        ExpectLit(drop ? Patch(img, 0.5f, 0.6f) : Patch(img, 0.5f, 0.095f, 1), colour, name);
        if (!drop) {
            EXPECT_TRUE(IsDark(Patch(img, 0.25f, 0.75f))) << name;
        }
    }
    // Pictures of different kinds differ (a copy-paste slip would give two kinds one look).
    for (int i = 0; i < quorvel::TileCount; ++i)
        for (int j = i + 1; j < quorvel::TileCount; ++j)
            EXPECT_GT(DifferentShare(Templates().Extract(quorvel::TileName(i)),
                                     Templates().Extract(quorvel::TileName(j))),
                      0.01f)
                << quorvel::TileName(i) << " looks like " << quorvel::TileName(j);
}

TEST(ArtTiles, DrawsAtTheAskedSize) {
    const Atlas small = BuildTileAtlas(16);
    ASSERT_NE(small.Find("touchPink"), nullptr);
    EXPECT_EQ(small.Find("touchPink")->Width, 16);
    EXPECT_EQ(small.Count(), Tiles().Count());
    // A nonsense size (a bad setting) still gives every picture, one pixel each, rather than failing.
    const Atlas tiny = BuildTileAtlas(0);
    ASSERT_NE(tiny.Find("launchLeftLit"), nullptr);
    EXPECT_EQ(tiny.Find("launchLeftLit")->Width, 1);
}
