// The game's log: written by every layer, echoed to stderr, and readable back by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Messages kept since the last Clear(), oldest first (bounded; the oldest are dropped).
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
    static void Clear();

    // Echo to stderr (on by default); headless tools turn it off to keep stdout/stderr clean.
    static void SetEcho(bool echo);
    static void SetMinimumEchoLevel(LogLevel level);
};

}  // namespace quorvel::engine
