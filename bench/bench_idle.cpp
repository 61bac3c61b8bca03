// The game at rest, against a trivial SDL2+GL window (cleared and presented at 60 fps) in the same run: CPU of
// the idle main menu over 10 s with and without background shapes, the CPU of a one-frame run, the shared
// libraries loaded on the menu, and the time from the last frame to the exit. Software GL (Mesa) under a
// display: xvfb-run -a. QUORVEL_BENCH_GAME=PATH measures another build of the game (an older one, for a
// before-and-after in one sitting).
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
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

// The main menu of a fresh install, left alone; with the background shapes setting off when asked.
void IdleMenu(benchmark::State& state, bool shapes) {
    std::vector<Idle> runs;
    for (auto _ : state) {
        TempDir dir;
        const std::string data = (dir.path / "data").string();
        if (!shapes) {
            const std::string save = (dir.path / "save.json").string();
            std::ofstream(save) << R"({"quorvel-save":1,"entries":{"BackgroundShapesDisabled":"1"},"plain":{}})";
            if (RunProgram({Game(), "save", "import", save, "--data-dir", data}).status != 0) {
                state.SkipWithError("cannot switch the background shapes off");
                return;
            }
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
void BM_IdleMenuWithShapes(benchmark::State& state) { IdleMenu(state, true); }
void BM_IdleMenuWithoutShapes(benchmark::State& state) { IdleMenu(state, false); }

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
BENCHMARK(BM_IdleMenuWithShapes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleMenuWithoutShapes)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFrameRunTrivialWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFrameRunGame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitAfterLastFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// An SDL window with a GL context, cleared and presented at 60 fps: for `frames` frames, or (0) until the
// window is closed or the program is told to end.
int TrivialWindow(int frames) {
    TrivialGlWindow trivial;
    if (!trivial.Open()) return 1;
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
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc > 2 && std::string(argv[1]) == "--trivial-window") return TrivialWindow(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    CounterReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double load[3] = {-1, -1, -1};
    if (getloadavg(load, 3) < 3) load[0] = load[1] = load[2] = -1;
    std::printf("game: %s\nload average: %.2f %.2f %.2f\n", Game().c_str(), load[0], load[1], load[2]);
    const double trivial = reporter.Counter("BM_IdleTrivialWindow/", "cpu_percent_of_a_core");
    const double shapes = reporter.Counter("BM_IdleMenuWithShapes/", "cpu_percent_of_a_core");
    const double still = reporter.Counter("BM_IdleMenuWithoutShapes/", "cpu_percent_of_a_core");
    if (trivial > 0 && shapes >= 0)
        std::printf("idle menu CPU: %.1f%% of a core, trivial window %.1f%%: %.2fx (target 1.5x)\n", shapes, trivial,
                    shapes / trivial);
    if (still >= 0) std::printf("idle menu CPU without background shapes: %.1f%% of a core (target 2%%)\n", still);
    const double libs = reporter.Counter("BM_IdleMenuWithShapes/", "libraries");
    const double trivialLibs = reporter.Counter("BM_IdleTrivialWindow/", "libraries");
    if (libs > 0 && trivialLibs > 0)
        std::printf("shared libraries on the menu: %.0f, trivial window %.0f: %.2fx (target 1.25x)\n", libs, trivialLibs,
                    libs / trivialLibs);
    const double frame = reporter.Counter("BM_OneFrameRunGame/", "cpu_ms");
    const double trivialFrame = reporter.Counter("BM_OneFrameRunTrivialWindow/", "cpu_ms");
    if (frame > 0 && trivialFrame > 0)
        std::printf("one-frame run CPU: %.0f ms, trivial window %.0f ms: %.2fx (target 3x)\n", frame, trivialFrame,
                    frame / trivialFrame);
    const double exitMs = reporter.Counter("BM_ExitAfterLastFrame/", "median_ms");
    if (exitMs >= 0) std::printf("exit after the last frame: %.1f ms (target 20 ms)\n", exitMs);
    benchmark::Shutdown();
    return 0;
}
