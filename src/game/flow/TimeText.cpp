// The clock text shared by the level clock, the completion panel and the score displays.
#include "game/flow/TimeText.h"

#include <cmath>
#include <cstdio>

namespace quorvel {

std::string FormatTime(float seconds) {
    // A clock never shows negative or absurd values; anything odd reads as zero.
    if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
    if (seconds > 3.0e8f) seconds = 3.0e8f;
    const int whole = static_cast<int>(seconds);
    const int minutes = static_cast<int>(seconds / 60.f);
    const int secs = whole % 60;
    const float fraction = seconds - static_cast<float>(whole);
    int hundredths = static_cast<int>(fraction * 100.f);
    if (hundredths > 99) hundredths = 99;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d.%02d", minutes, secs, hundredths);
    return text;
}

}  // namespace quorvel
