// Where the window opens: a default that fits the usable area, and a remembered window kept on a display.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/WindowPlacement.h"

using namespace quorvel::platform;

TEST(WindowPlacement, TheDefaultWindowFitsTheUsableArea) {
    struct Case {
        WindowRect usable;
        bool landscape;
        WindowRect expected;
    } cases[] = {
        // A laptop: 90% of the height, the game's portrait shape, centred.
        {{0, 0, 1366, 768}, false, {523, 38, 319, 691}},
        // A panel at the top: the window stays below it.
        {{0, 32, 1920, 1048}, false, {742, 84, 435, 943}},
        // A narrow screen: the width decides.
        {{0, 0, 400, 2000}, false, {20, 610, 360, 780}},
        // The editor: landscape, at most 1600x900.
        {{0, 0, 1366, 768}, true, {69, 38, 1228, 691}},
        {{0, 0, 3840, 2160}, true, {1120, 630, 1600, 900}},
    };
    for (const Case& c : cases) {
        const WindowRect r = DefaultWindowRect(c.usable, c.landscape);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_GE(r.y, c.usable.y);
        EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
    }
}

TEST(WindowPlacement, ARememberedWindowStaysOnADisplayThatIsStillThere) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    struct Case {
        WindowRect window;
        std::optional<WindowRect> expected;
    } cases[] = {
        {{100, 50, 500, 600}, WindowRect{100, 50, 500, 600}},       // as it was
        {{2000, 100, 500, 600}, WindowRect{2000, 100, 500, 600}},   // on the second monitor
        {{3000, 500, 500, 600}, WindowRect{2786, 168, 500, 600}},   // half off the second: moved in
        {{1900, 0, 600, 2000}, WindowRect{1920, 0, 600, 768}},      // mostly on the second, taller: shrunk
        {{5000, 5000, 500, 600}, std::nullopt},                     // that monitor is gone
        {{0, 0, 10, 10}, std::nullopt},                             // no real window
    };
    for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.window, two), c.expected) << c.window.x << "," << c.window.y;
}

// 432 logical pixels a side: more window units on a dense display, fewer where a unit holds several pixels,
// never more than the display has.
TEST(WindowPlacement, TheLeastWindowFollowsTheDisplaysDensity) {
    struct Case {
        float logicalScale, pixelsPerUnit;
        int room, side;
    } cases[] = {
        {1.f, 1.f, 0, 432},     {1.5f, 1.f, 0, 648},    {2.f, 1.f, 0, 864},  // X11: a unit is a pixel
        {2.f, 2.f, 0, 432},     {3.f, 2.f, 0, 648},                          // high-DPI units hold two pixels
        {3.f, 1.f, 768, 768},   {2.f, 1.f, 1080, 864},                       // the display's room
        {0.5f, 1.f, 0, 432},    {std::nanf(""), std::nanf(""), 0, 432},     // nonsense counts as one
        {9.f, 1.f, 0, 1728},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimumWindowSide(c.logicalScale, c.pixelsPerUnit, c.room), c.side)
            << c.logicalScale << " " << c.pixelsPerUnit << " " << c.room;
}

TEST(WindowPlacement, TheFileReadsBackAndNonsenseIsRefused) {
    const WindowPlacement p{{-200, 40, 500, 600}, true, false};
    std::string why;
    EXPECT_EQ(ParsePlacement(PlacementText(p), &why), p) << why;
    for (const char* bad : {"", "[]", "{\"x\":\"left\"}", "{\"x\":1,\"y\":2,\"width\":0,\"height\":5}",
                            "{\"x\":1,\"y\":2,\"width\":9,\"height\":99999999999}",
                            "{\"x\":1,\"y\":2,\"width\":9,\"height\":9,\"maximized\":\"yes\"}", "{\"x\":1"}) {
        why.clear();
        EXPECT_FALSE(ParsePlacement(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}
