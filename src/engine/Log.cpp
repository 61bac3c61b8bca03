// The game's log: a bounded in-memory list plus one sink for the lines that are shown.
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace quorvel::engine {
namespace {
constexpr size_t kMaxLines = 20000;

// Workers (pictures, music, downloads) log too.
struct State {
    std::mutex mutex;
    std::vector<std::string> lines;
    LogSink sink;
    std::string program = "quorvel";
    bool echo = true;
    LogLevel minimum = LogLevel::Warning;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    State& s = S();
    LogSink sink;
    {
        std::lock_guard lock(s.mutex);
        if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
        s.lines.emplace_back(message);
        if (!s.echo || level < s.minimum) return;
        sink = s.sink;
    }
    if (sink)
        sink(level, message);
    else
        WriteToStderr(level, message);
}

void Log::WriteToStderr(LogLevel level, std::string_view message) {
    std::string program;
    {
        std::lock_guard lock(S().mutex);
        program = S().program;
    }
    const char* tag = level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s: %s%.*s\n", program.c_str(), tag, static_cast<int>(message.size()), message.data());
}

void Log::SetVerbose(bool verbose) { SetMinimumEchoLevel(verbose ? LogLevel::Info : LogLevel::Warning); }

bool Log::Verbose() {
    std::lock_guard lock(S().mutex);
    return S().minimum == LogLevel::Info;
}

void Log::SetSink(LogSink sink) {
    std::lock_guard lock(S().mutex);
    S().sink = std::move(sink);
}

void Log::SetProgram(std::string_view name) {
    std::lock_guard lock(S().mutex);
    S().program = name;
}

const std::vector<std::string>& Log::Lines() { return S().lines; }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

int Log::Count(std::string_view text) {
    std::lock_guard lock(S().mutex);
    int n = 0;
    for (const auto& line : S().lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    std::lock_guard lock(S().mutex);
    S().lines.clear();
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(S().mutex);
    S().echo = on;
}

void Log::SetMinimumEchoLevel(LogLevel level) {
    std::lock_guard lock(S().mutex);
    S().minimum = level;
}

}  // namespace quorvel::engine
