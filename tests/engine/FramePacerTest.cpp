// The main loop's pacing: a cap when vertical sync does not hold frames back, none when it does, and a slow
// idle while paused in the background.
#include <gtest/gtest.h>

#include "engine/FramePacer.h"

using quorvel::engine::FramePacer;

TEST(FramePacerTest, CapsOnlyWhereTheDisplayDoesNotPace) {
    struct Case {
        const char* what;
        int maxFps, refreshHz;
        bool swapSync;
        double busy;  // seconds per frame, steady
        double sleep;
    };
    const Case cases[] = {
        {"no swap interval: capped at 60", 60, 60, false, 0.002, 1.0 / 60 - 0.002},
        {"swap interval set but frames return at 500 a second: capped", 60, 60, true, 0.002, 1.0 / 60 - 0.002},
        {"vsync honoured at 60 Hz: no sleep", 60, 60, true, 1.0 / 60, 0.0},
        {"vsync honoured at 144 Hz: the display paces it", 60, 144, true, 1.0 / 144, 0.0},
        {"unknown refresh counts as 60 Hz", 60, 0, true, 0.001, 1.0 / 60 - 0.001},
        {"a slow frame gets no sleep", 60, 60, false, 0.03, 0.0},
        {"no cap asked for", 0, 60, false, 0.001, 0.0},
        {"a cap of 30", 30, 60, false, 0.005, 1.0 / 30 - 0.005},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.maxFps, c.refreshHz, c.swapSync);
        double sleep = 0.0;
        for (int frame = 0; frame < 120; ++frame) sleep = pacer.SleepAfter(c.busy, false);
        EXPECT_NEAR(sleep, c.sleep, 1e-9) << c.what;
    }
}

TEST(FramePacerTest, PausedInTheBackgroundItIdlesAndComesBackAtOnce) {
    FramePacer pacer(60, 60, true);
    for (int frame = 0; frame < 10; ++frame) EXPECT_NEAR(pacer.SleepAfter(0.001, true), 0.099, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.SleepAfter(1.0 / 60, false), 0.0) << "back in front with vsync: no extra wait";
}
