// Running a program from a benchmark: spawned with extra environment, waited for with its peak memory, in a
// fresh folder of its own; and the median of runs.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace quorvel::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct ProcessRun {
    int status = -1;
    double wallMs = 0;
    double peakMb = 0;
    double cpuMs = 0;  // user and system, all threads
};

// Starts a program with extra environment entries; the caller waits for it (Wait).
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline ProcessRun Wait(pid_t pid, Clock::time_point started) {
    ProcessRun r;
    if (pid < 0) return r;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.wallMs = Ms(Clock::now() - started);
    r.peakMb = double(usage.ru_maxrss) / 1024.0;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    r.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return r;
}

inline ProcessRun RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    const auto start = Clock::now();
    return Wait(Spawn(args, env), start);
}

// The game measured: this build's (QUORVEL_GAME_PROGRAM), or another (QUORVEL_BENCH_GAME=PATH, an older build
// for a before and after in one sitting).
inline std::string Game() {
    const char* other = std::getenv("QUORVEL_BENCH_GAME");
#ifdef QUORVEL_GAME_PROGRAM
    return other && *other ? other : QUORVEL_GAME_PROGRAM;
#else
    return other ? other : "";
#endif
}

// A fresh folder per run, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// A run whose frame record is a pipe: when (ms after the spawn) the first and the last frame's lines came
// through it, and when the program had ended. -1 for what did not happen (no pipe, no frame).
struct PipedRun {
    ProcessRun run;
    double firstMs = -1, lastMs = -1, endMs = -1;
};
inline PipedRun RunWithFramePipe(std::vector<std::string> args, const std::vector<std::string>& env) {
    PipedRun out;
    TempDir dir;
    const fs::path fifo = dir.path / "frames";
    if (mkfifo(fifo.c_str(), 0600) != 0) return out;
    args.push_back("--frame-stats");
    args.push_back(fifo.string());
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, env);
    if (FILE* in = std::fopen(fifo.c_str(), "r")) {
        char line[256];
        bool header = true;
        while (std::fgets(line, sizeof line, in)) {
            if (header) {
                header = false;
                continue;
            }
            out.lastMs = Ms(Clock::now() - start);
            if (out.firstMs < 0) out.firstMs = out.lastMs;
        }
        std::fclose(in);
    }
    out.run = Wait(pid, start);
    out.endMs = Ms(Clock::now() - start);
    return out;
}

// The middle of a benchmark's per-iteration figures: one slow run on a busy machine does not move it.
inline double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace quorvel::bench
