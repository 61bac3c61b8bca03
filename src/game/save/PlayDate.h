// The date of the last daily present: an injectable "now" and the stored date text.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

class PlayDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The clock every present rule reads; tests put a fixed one in. An empty function restores the real clock.
    static void SetClock(std::function<TimePoint()> clock);
    static TimePoint Now();

    // Local date and time as "MM/dd/yyyy HH:mm:ss" (the invariant general date-time form).
    static std::string Format(TimePoint when);
    // Reads that form and the "M/d/yyyy h:mm:ss AM" form of earlier releases; nullopt for anything else.
    static std::optional<TimePoint> Parse(std::string_view text);
};

}  // namespace quorvel
