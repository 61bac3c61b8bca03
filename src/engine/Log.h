// The game's log: written by every layer, shown through one sink, and readable back by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::engine {

enum class LogLevel { Info, Warning, Error };

// Where shown lines go. The platform installs SDL's log (logcat on a phone); without one they go to stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Warnings and errors are shown; info lines only when verbose (--verbose).
    static void SetVerbose(bool verbose);
    static bool Verbose();
    static void SetSink(LogSink sink);  // nullptr: stderr
    // The name each stderr line starts with ("quorvel", "quorvel-levels"), so every message says whose it is.
    static void SetProgram(std::string_view name);
    // The stderr form: "program: message", "program: warning: message".
    static void WriteToStderr(LogLevel level, std::string_view message);

    // Messages kept since the last Clear(), oldest first (bounded; the oldest are dropped).
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view text);
    static int Count(std::string_view text);
    static void Clear();

    // Off: nothing is shown (the lines are still kept). Tests and benchmarks turn it off.
    static void SetEcho(bool echo);
    // The lowest level shown; a program whose stdout and stderr are its result may raise it.
    static void SetMinimumEchoLevel(LogLevel level);
};

}  // namespace quorvel::engine
