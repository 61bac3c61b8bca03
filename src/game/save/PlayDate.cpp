// Writing and reading the stored play date in local time.
#include "game/save/PlayDate.h"

#include <cstdio>
#include <ctime>

namespace quorvel {

namespace {
// Supplies the current time through a replaceable clock and converts time points to and from local
// date text. The clock sits in a function-local static, so it is built on first use, and an empty
// one makes Now read the system clock. The text holds whole seconds, so fractions do not survive a
// round trip.
std::function<PlayDate::TimePoint()>& ClockSlot() {
    static std::function<PlayDate::TimePoint()> clock;
    return clock;
}
}  // namespace

void PlayDate::SetClock(std::function<TimePoint()> clock) { ClockSlot() = std::move(clock); }

PlayDate::TimePoint PlayDate::Now() {
    const auto& clock = ClockSlot();
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string PlayDate::Format(TimePoint when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
    return text;
}

std::optional<PlayDate::TimePoint> PlayDate::Parse(std::string_view input) {
    // sscanf needs a terminated string, which a string_view does not promise; rest below relies on
    // this copy too.
    const std::string text(input);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    // The %n stores the characters consumed but is not counted in the result, hence 6.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour, &minute, &second, &used) != 6)
        return std::nullopt;
    std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(used));
    if (!rest.empty()) {
        // "PM"/"AM" of the earlier releases' culture form.
        if (std::sscanf(rest.data(), " %2[APMapm]%n", half, &used) != 1 || rest.substr(static_cast<std::size_t>(used)) != "")
            return std::nullopt;
        // Clearing bit 0x20 turns an ASCII letter into upper case.
        const char h = static_cast<char>(half[0] & ~0x20);
        if (hour < 1 || hour > 12 || (half[1] & ~0x20) != 'M' || (h != 'A' && h != 'P')) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        hour = hour % 12 + (h == 'P' ? 12 : 0);
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || hour > 23 || minute > 59 || second > 59 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime normalises instead of refusing: 31 April becomes 1 May, so tm_mday comes back as 1.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != day) return std::nullopt;  // 31 April and such
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace quorvel
