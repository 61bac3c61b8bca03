// The game at rest, against a trivial SDL2+GL window (cleared and presented at 60 fps) in the same run: CPU of
// the idle main menu over 10 s with and without background shapes (on a fresh install and once today's
// present is taken), the CPU of a one-frame run, the shared libraries loaded on the menu, the start to the
// first frame, and the time from the last frame to the exit. Software GL (Mesa) under a display: xvfb-run -a.
// QUORVEL_BENCH_GAME=PATH measures another build of the game (an older one, for a before and after).
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "BenchProcess.h"
#include "RatioReporter.h"
#include "TrivialWindow.h"

namespace {

using namespace quorvel::bench;

const char* self = nullptr;  // this program, for the trivial window
constexpr double kIdleSeconds = 10;
const std::vector<std::string> kQuiet = {"SDL_AUDIODRIVER=dummy"};


// CPU seconds (user and system, all threads) a running process has used.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field && i <= 15; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Shared libraries mapped into a running process.
int Libraries(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) names.insert(path);
    }
    return int(names.size());
}

struct Idle {
    double cpuPercent = -1;
    int libraries = -1;
};

// Starts the program, lets it settle for 3 s, then measures its CPU over kIdleSeconds; ends it with SIGTERM.
Idle MeasureIdle(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, kQuiet);
    Idle idle;
    if (pid < 0) return idle;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double before = CpuSeconds(pid);
    idle.libraries = Libraries(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const double after = CpuSeconds(pid);
    kill(pid, SIGTERM);
    const ProcessRun r = Wait(pid, start);
    if (before >= 0 && after >= 0 && r.status == 0) idle.cpuPercent = (after - before) * 100.0 / kIdleSeconds;
    return idle;
}

void Report(benchmark::State& state, const std::vector<Idle>& runs) {
    std::vector<double> cpu, libs;
    for (const Idle& r : runs) cpu.push_back(r.cpuPercent), libs.push_back(r.libraries);
    state.counters["cpu_percent_of_a_core"] = Median(cpu);
    state.counters["libraries"] = Median(libs);
}

// The main menu, left alone: of a fresh install (the daily present's card up, its gift spinning), or of a
// player who took today's present; with the background shapes setting on or off.
void BM_IdleMenu(benchmark::State& state) {
    const bool shapes = state.range(0) != 0, presentTaken = state.range(1) != 0;
    std::vector<Idle> runs;
    for (auto _ : state) {
        TempDir dir;
        const std::string data = (dir.path / "data").string();
        std::string entries = R"("BackgroundShapesDisabled":")" + std::string(shapes ? "0" : "1") + "\"";
        if (presentTaken) {
            const std::time_t now = std::time(nullptr);
            std::tm tm{};
            localtime_r(&now, &tm);
            char date[40];
            std::strftime(date, sizeof date, "%m/%d/%Y %H:%M:%S", &tm);
            entries += R"(,"PlayDate":")" + std::string(date) + "\"";
        }
        const std::string save = (dir.path / "save.json").string();
        std::ofstream(save) << R"({"quorvel-save":1,"entries":{)" << entries << R"(},"plain":{}})";
        if (RunProgram({Game(), "save", "import", save, "--data-dir", data}).status != 0) {
            state.SkipWithError("cannot prepare the data folder");
            return;
        }
        const Idle idle = MeasureIdle({Game(), "--data-dir", data, "--windowed", "540x1170"});
        if (idle.cpuPercent < 0) {
            state.SkipWithError("the game did not run (is there a display?)");
            return;
        }
        state.SetIterationTime(idle.cpuPercent / 100.0);
        runs.push_back(idle);
    }
    Report(state, runs);
}

void BM_IdleTrivialWindow(benchmark::State& state) {
    std::vector<Idle> runs;
    for (auto _ : state) {
        const Idle idle = MeasureIdle({self, "--trivial-window", "0"});
        if (idle.cpuPercent < 0) {
            state.SkipWithError("the trivial window did not open (is there a display?)");
            return;
        }
        state.SetIterationTime(idle.cpuPercent / 100.0);
        runs.push_back(idle);
    }
    Report(state, runs);
}

// The CPU of a whole run that shows one frame and exits.
void OneFrame(benchmark::State& state, bool game) {
    std::vector<double> runs;
    for (auto _ : state) {
        TempDir dir;
        const ProcessRun r = game ? RunProgram({Game(), "--data-dir", (dir.path / "data").string(), "--frames", "1"}, kQuiet)
                                  : RunProgram({self, "--trivial-window", "1"}, kQuiet);
        if (r.status != 0) {
            state.SkipWithError("the program did not run (is there a display?)");
            return;
        }
        state.SetIterationTime(r.cpuMs / 1000.0);
        runs.push_back(r.cpuMs);
    }
    state.counters["cpu_ms"] = Median(runs);
}
void BM_OneFrameRunGame(benchmark::State& state) { OneFrame(state, true); }
void BM_OneFrameRunTrivialWindow(benchmark::State& state) { OneFrame(state, false); }

// From the spawn until the first frame's line reaches a pipe given as the frame record: the game on the main
// menu of a fresh install, and the trivial window.
void StartToFirstFrame(benchmark::State& state, bool game) {
    std::vector<double> runs;
    for (auto _ : state) {
        TempDir dir;
        const PipedRun r = game ? RunWithFramePipe({Game(), "--data-dir", (dir.path / "data").string(), "--frames", "3"}, kQuiet)
                                : RunWithFramePipe({self, "--trivial-window", "3"}, kQuiet);
        if (r.run.status != 0 || r.firstMs < 0) {
            state.SkipWithError("no first frame (is there a display?)");
            return;
        }
        state.SetIterationTime(r.firstMs / 1000.0);
        runs.push_back(r.firstMs);
    }
    state.counters["median_ms"] = Median(runs);
}
void BM_StartToFirstFrameGame(benchmark::State& state) { StartToFirstFrame(state, true); }
void BM_StartToFirstFrameTrivialWindow(benchmark::State& state) { StartToFirstFrame(state, false); }

// From the last frame's line in the frame record (a pipe) to the process's end.
void BM_ExitAfterLastFrame(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        TempDir dir;
        const PipedRun r = RunWithFramePipe({Game(), "--data-dir", (dir.path / "data").string(), "--frames", "3"}, kQuiet);
        if (r.run.status != 0 || r.lastMs < 0) {
            state.SkipWithError("the game did not show its frames (is there a display?)");
            return;
        }
        state.SetIterationTime((r.endMs - r.lastMs) / 1000.0);
        runs.push_back(r.endMs - r.lastMs);
    }
    state.counters["median_ms"] = Median(runs);
    state.counters["limit_ms"] = 20;
}

BENCHMARK(BM_IdleTrivialWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// Arguments: background shapes on, today's present taken.
BENCHMARK(BM_IdleMenu)->ArgsProduct({{1, 0}, {0, 1}})->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFrameRunTrivialWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFrameRunGame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameTrivialWindow)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrameGame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitAfterLastFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// An SDL window with a GL context, cleared and presented at 60 fps: for `frames` frames, or (0) until the
// window is closed or the program is told to end; each frame's number goes to the frame record when given.
int TrivialWindow(int frames, const char* frameRecord) {
    TrivialGlWindow trivial;
    if (!trivial.Open()) return 1;
    std::FILE* record = frameRecord ? std::fopen(frameRecord, "w") : nullptr;
    if (record) std::fputs("frame\n", record);
    auto clear = reinterpret_cast<decltype(&glClear)>(SDL_GL_GetProcAddress("glClear"));
    if (!clear) return 1;
    SDL_GL_SetSwapInterval(1);
    auto next = Clock::now();
    for (int i = 0; frames == 0 || i < frames; ++i) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(trivial.Window());
        if (record) {
            std::fprintf(record, "%d\n", i);
            std::fflush(record);
        }
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    if (record) std::fclose(record);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc > 2 && std::string(argv[1]) == "--trivial-window")
        return TrivialWindow(std::atoi(argv[2]), argc > 4 && std::string(argv[3]) == "--frame-stats" ? argv[4] : nullptr);
    benchmark::Initialize(&argc, argv);
    CounterReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double load[3] = {-1, -1, -1};
    if (getloadavg(load, 3) < 3) load[0] = load[1] = load[2] = -1;
    std::printf("game: %s\nload average: %.2f %.2f %.2f\n", Game().c_str(), load[0], load[1], load[2]);
    const double trivial = reporter.Counter("BM_IdleTrivialWindow/", "cpu_percent_of_a_core");
    for (const char* present : {"0", "1"}) {
        const std::string shapesOn = std::string("BM_IdleMenu/1/") + present + "/", shapesOff = std::string("BM_IdleMenu/0/") + present + "/";
        const double shapes = reporter.Counter(shapesOn, "cpu_percent_of_a_core");
        const double still = reporter.Counter(shapesOff, "cpu_percent_of_a_core");
        const char* when = *present == '1' ? "today's present taken" : "fresh install, present card up";
        if (trivial > 0 && shapes >= 0)
            std::printf("idle menu CPU (%s): %.1f%% of a core, trivial window %.1f%%: %.2fx (target 1.5x)\n", when, shapes,
                        trivial, shapes / trivial);
        if (still >= 0)
            std::printf("idle menu CPU without background shapes (%s): %.1f%% of a core (target 2%%)\n", when, still);
    }
    const double libs = reporter.Counter("BM_IdleMenu/1/0/", "libraries");
    const double trivialLibs = reporter.Counter("BM_IdleTrivialWindow/", "libraries");
    if (libs > 0 && trivialLibs > 0)
        std::printf("shared libraries on the menu: %.0f, trivial window %.0f: %.2fx (target 1.25x)\n", libs, trivialLibs,
                    libs / trivialLibs);
    const double frame = reporter.Counter("BM_OneFrameRunGame/", "cpu_ms");
    const double trivialFrame = reporter.Counter("BM_OneFrameRunTrivialWindow/", "cpu_ms");
    if (frame > 0 && trivialFrame > 0)
        std::printf("one-frame run CPU: %.0f ms, trivial window %.0f ms: %.2fx (target 3x)\n", frame, trivialFrame,
                    frame / trivialFrame);
    const double first = reporter.Counter("BM_StartToFirstFrameGame/", "median_ms");
    const double trivialFirst = reporter.Counter("BM_StartToFirstFrameTrivialWindow/", "median_ms");
    if (first > 0 && trivialFirst > 0)
        std::printf("start to first frame: %.0f ms, trivial window %.0f ms: %.2fx (target 1.5x)\n", first, trivialFirst,
                    first / trivialFirst);
    const double exitMs = reporter.Counter("BM_ExitAfterLastFrame/", "median_ms");
    if (exitMs >= 0) std::printf("exit after the last frame: %.1f ms (target 20 ms)\n", exitMs);
    benchmark::Shutdown();
    return 0;
}
