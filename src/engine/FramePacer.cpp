#include "engine/FramePacer.h"

#include <algorithm>

namespace quorvel::engine {

FramePacer::FramePacer(int maxFps, int refreshHz, bool swapSync)
    : period_(maxFps > 0 ? 1.0 / maxFps : 0.0),
      refresh_(1.0 / (refreshHz > 0 ? refreshHz : 60)),
      swapSync_(swapSync),
      busyAverage_(refresh_) {}

bool FramePacer::Limiting() const {
    if (period_ <= 0.0) return false;
    // A honoured swap interval holds every present to the display's rate; twice that speed is no sync.
    return !swapSync_ || busyAverage_ < refresh_ * 0.5;
}

double FramePacer::SleepAfter(double busySeconds, bool pausedInBackground) {
    busySeconds = std::max(0.0, busySeconds);
    busyAverage_ += (busySeconds - busyAverage_) * 0.1;
    if (pausedInBackground) return std::max(0.0, BackgroundPeriod - busySeconds);
    return Limiting() ? std::max(0.0, period_ - busySeconds) : 0.0;
}

}  // namespace quorvel::engine
