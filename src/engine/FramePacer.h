// How long the main loop sleeps after a frame: a cap on the frame rate when the display's vertical sync
// does not hold frames back, and a slow idle while the game waits in the background.
#pragma once

namespace quorvel::engine {

class FramePacer {
public:
    // A paused game in the background draws this often, enough to notice the player coming back.
    static constexpr double BackgroundPeriod = 0.1;

    // maxFps 0: no cap. refreshHz: the display's rate (0 when unknown: 60). swapSync: the driver accepted a
    // swap interval; whether it is honoured is measured.
    FramePacer(int maxFps, int refreshHz, bool swapSync);

    // The seconds to sleep after a frame whose work and presenting took `busySeconds`.
    double SleepAfter(double busySeconds, bool pausedInBackground);
    // The cap is in force: no swap interval, or frames come back far faster than the display shows them.
    bool Limiting() const;

private:
    double period_ = 0.0;   // 1 / maxFps, 0 without a cap
    double refresh_ = 0.0;  // the display's frame period
    bool swapSync_ = false;
    double busyAverage_;     // recent frames' busy time, without our sleep
};

}  // namespace quorvel::engine
