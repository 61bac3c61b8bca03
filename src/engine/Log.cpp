// The game's log: a bounded in-memory list plus an optional echo to stderr.
#include "engine/Log.h"

#include <cstdio>

namespace quorvel::engine {
namespace {
// Collects messages in one shared vector, with Info, Warning and Error all passing through Write.
// The level decides only the echo and its tag and is not stored, so Lines, Contains and Count
// cover messages of every level, echoed or not.
constexpr size_t kMaxLines = 20000;
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
bool echo = true;
LogLevel minimumEcho = LogLevel::Info;
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& lines = Store();
    // At 20000 lines the oldest 10000 go in one step, so the cost of shifting a vector's front is
    // not paid on each message.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(message);
    if (echo && level >= minimumEcho) {
        const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
}

const std::vector<std::string>& Log::Lines() { return Store(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    int n = 0;
    for (const auto& line : Store())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool on) { echo = on; }
void Log::SetMinimumEchoLevel(LogLevel level) { minimumEcho = level; }

}  // namespace quorvel::engine
