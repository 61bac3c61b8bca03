// The real game as a player runs it, measured from outside the process: start to first frame against
// `quorvel --version` as the floor, the longest frame of a scripted playthrough of three levels, peak memory
// against a trivial SDL+GL window (cleared only, and drawing one textured quad), and the game's own frame CPU
// on a 30 x 30 board under the null GL driver (GALLIUM_NOOP=1), at 200 objects and more. Needs a display (xvfb-run -a).
// QUORVEL_BENCH_GAME=PATH adds start to first frame paired with another build of the game, in one run.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BenchLevels.h"
#include "BenchProcess.h"
#include "RatioReporter.h"
#include "TrivialWindow.h"

namespace {

namespace fs = std::filesystem;
using quorvel::bench::BigLevel;
using quorvel::bench::Clock;
using quorvel::bench::Game;
using quorvel::bench::Median;
using quorvel::bench::Ms;
using quorvel::bench::ProcessRun;
using quorvel::bench::RunProgram;
using quorvel::bench::Spawn;
using quorvel::bench::TempDir;
using quorvel::bench::Wait;

const char* self = nullptr;  // this program, for the trivial window

const std::vector<std::string> kQuiet = {"SDL_AUDIODRIVER=dummy"};

// Per frame: update, draw, present (ms), from a --frame-stats file.
std::vector<std::array<double, 3>> ReadFrames(const fs::path& csv) {
    std::vector<std::array<double, 3>> frames;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::array<double, 3> f{};
        int n = 0;
        if (std::sscanf(line.c_str(), "%d,%lf,%lf,%lf", &n, &f[0], &f[1], &f[2]) == 4) frames.push_back(f);
    }
    return frames;
}


void BM_VersionFloor(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        const ProcessRun r = RunProgram({Game(), "--version"});
        if (r.status != 0) {
            state.SkipWithError("quorvel --version failed");
            return;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        runs.push_back(r.wallMs);
    }
    state.counters["median_ms"] = Median(runs);
}

// From the spawn until the first frame's line reaches a pipe given as the frame record.
void BM_StartToFirstFrame(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        TempDir dir;
        const quorvel::bench::PipedRun r = quorvel::bench::RunWithFramePipe(
            {Game(), "--data-dir", (dir.path / "data").string(), "--level", "Introduction", "--frames", "3"},
            kQuiet);
        if (r.run.status != 0 || r.firstMs < 0) {
            state.SkipWithError("the game did not show a first frame (is there a display?)");
            return;
        }
        state.SetIterationTime(r.firstMs / 1000.0);
        runs.push_back(r.firstMs);
    }
    state.counters["median_ms"] = Median(runs);
}

// QUORVEL_BENCH_GAME=PATH: start to first frame of this build and of another (an older one), in turns, so that
// the machine's other work falls on both alike; the ratio is this build's median over the other's.
void BM_StartToFirstFramePaired(benchmark::State& state) {
    const char* other = std::getenv("QUORVEL_BENCH_GAME");
    std::vector<double> mine, theirs;
    for (auto _ : state) {
        double total = 0;
        for (const std::string program : {std::string(QUORVEL_GAME_PROGRAM), std::string(other)}) {
            TempDir dir;
            const quorvel::bench::PipedRun r = quorvel::bench::RunWithFramePipe(
                {program, "--data-dir", (dir.path / "data").string(), "--level", "Introduction", "--frames", "3"}, kQuiet);
            if (r.run.status != 0 || r.firstMs < 0) {
                state.SkipWithError(("no first frame from " + program).c_str());
                return;
            }
            (program == QUORVEL_GAME_PROGRAM ? mine : theirs).push_back(r.firstMs);
            total += r.firstMs;
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["median_ms"] = Median(mine);
    state.counters["other_median_ms"] = Median(theirs);
    state.counters["ratio"] = Median(mine) / Median(theirs);
}

// Three levels played with their solutions and Continue, in a window with the software GL driver.
void BM_PlaythroughOfThreeLevels(benchmark::State& state) {
    for (auto _ : state) {
        TempDir dir;
        const fs::path script = dir.path / "three.txt", csv = dir.path / "frames.csv";
        std::ofstream(script) << "expect-level Introduction\nmoves RUULUURUULL\npress Continue\n"
                                 "expect-level Turns\nmoves RRDDLLDDRRRRUUUURRDDDD\npress Continue\n"
                                 "expect-level Door\nmoves RRRRRRLLLLLLDDDDD\npress Continue\n"
                                 "expect-level touch0\n";
        const ProcessRun r = RunProgram({Game(), "--data-dir", (dir.path / "data").string(), "--level",
                                  "Introduction", "--script", script.string(), "--frame-stats", csv.string()},
                                 kQuiet);
        const auto frames = ReadFrames(csv);
        if (r.status != 0 || frames.size() < 10) {
            state.SkipWithError("the scripted playthrough failed (is there a display?)");
            return;
        }
        double longest = 0;
        size_t at = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            const double total = frames[i][0] + frames[i][1] + frames[i][2];
            if (total > longest) longest = total, at = i;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        state.counters["frames"] = double(frames.size());
        state.counters["first_frame_ms"] = frames[0][0] + frames[0][1] + frames[0][2];
        state.counters["longest_later_frame_ms"] = longest;
        state.counters["longest_at_frame"] = double(at);
        state.counters["limit_ms"] = 50;
        state.counters["peak_memory_mb"] = r.peakMb;
    }
}

void TrivialWindowMemory(benchmark::State& state, const char* kind) {
    for (auto _ : state) {
        const ProcessRun r = RunProgram({self, kind}, kQuiet);
        if (r.status != 0) {
            state.SkipWithError("the trivial window did not open (is there a display?)");
            return;
        }
        state.SetIterationTime(r.wallMs / 1000.0);
        state.counters["peak_memory_mb"] = r.peakMb;
    }
}
void BM_TrivialWindowMemory(benchmark::State& state) { TrivialWindowMemory(state, "--trivial-window"); }
void BM_TrivialDrawingWindowMemory(benchmark::State& state) { TrivialWindowMemory(state, "--trivial-drawing-window"); }

// The game's own CPU per frame (update and draw submission; the null driver does no GL work) once the
// board is up: one run's median over the frames after its entrance (a frame record counts whole
// microseconds, so one run's figure moves in steps of 1 us); -1 when the game did not run its frames.
double BigBoardFrameMs(int objects) {
    TempDir dir;
    const fs::path level = dir.path / "Bench.txt", csv = dir.path / "frames.csv";
    std::ofstream(level) << BigLevel(30, 30, objects);
    const ProcessRun r = RunProgram({Game(), "--data-dir", (dir.path / "data").string(), "--level-file",
                                     level.string(), "--frames", "900", "--frame-stats", csv.string()},
                                    {"SDL_AUDIODRIVER=dummy", "GALLIUM_NOOP=1"});
    const auto frames = ReadFrames(csv);
    if (r.status != 0 || frames.size() != 900) return -1;
    std::vector<double> own;
    for (size_t i = 300; i < frames.size(); ++i) own.push_back(frames[i][0] + frames[i][1]);
    return Median(std::move(own));
}

// The figure is the median of the runs. Beyond 200 objects each run is paired with a run at 200, in turns
// first and second, so that the machine's changing load falls on both sides of the cost per extra object.
void BM_BigBoardFrameNullDriver(benchmark::State& state) {
    const int objects = int(state.range(0));
    const bool paired = objects > 200;
    std::vector<double> runs, perObjectUs;
    for (auto _ : state) {
        const bool baseFirst = paired && runs.size() % 2 == 1;
        const double before = baseFirst ? BigBoardFrameMs(200) : 0;
        const double ms = BigBoardFrameMs(objects);
        const double after = paired && !baseFirst ? BigBoardFrameMs(200) : 0;
        if (ms < 0 || before < 0 || after < 0) {
            state.SkipWithError("the game did not run its frames (is there a display?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        runs.push_back(ms);
        if (paired) perObjectUs.push_back((ms - (baseFirst ? before : after)) * 1000.0 / double(objects - 200));
    }
    const double median = Median(runs);
    state.counters["cpu_ms_per_frame"] = median;
    state.counters["share_of_16.7ms"] = median / (1000.0 / 60.0);
    state.counters["slowest_run_ms"] = runs.empty() ? -1 : *std::max_element(runs.begin(), runs.end());
    if (paired) state.counters["us_per_extra_object"] = Median(perObjectUs);
}

BENCHMARK(BM_VersionFloor)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaythroughOfThreeLevels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrivialWindowMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrivialDrawingWindowMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigBoardFrameNullDriver)->Arg(200)->Arg(350)->Iterations(7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// An SDL window with a GL context that shows 120 frames: the floor for the game's memory. Cleared only, or
// (drawing) with one textured quad drawn each frame, which is the least any GL 3.3 program that shows a picture
// does: it compiles a shader pair and holds one small texture, so the driver's compiler is in the floor too.
int TrivialWindow(bool drawing) {
    quorvel::bench::TrivialGlWindow trivial;
    if (!trivial.Open()) return 1;
    SDL_Window* window = trivial.Window();
    auto gl = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    auto clear = reinterpret_cast<decltype(&glClear)>(gl("glClear"));
    auto drawArrays = reinterpret_cast<decltype(&glDrawArrays)>(gl("glDrawArrays"));
    if (!clear || !drawArrays) return 1;
    if (drawing) {
        auto createShader = reinterpret_cast<PFNGLCREATESHADERPROC>(gl("glCreateShader"));
        auto shaderSource = reinterpret_cast<PFNGLSHADERSOURCEPROC>(gl("glShaderSource"));
        auto compileShader = reinterpret_cast<PFNGLCOMPILESHADERPROC>(gl("glCompileShader"));
        auto createProgram = reinterpret_cast<PFNGLCREATEPROGRAMPROC>(gl("glCreateProgram"));
        auto attachShader = reinterpret_cast<PFNGLATTACHSHADERPROC>(gl("glAttachShader"));
        auto linkProgram = reinterpret_cast<PFNGLLINKPROGRAMPROC>(gl("glLinkProgram"));
        auto getProgramiv = reinterpret_cast<PFNGLGETPROGRAMIVPROC>(gl("glGetProgramiv"));
        auto useProgram = reinterpret_cast<PFNGLUSEPROGRAMPROC>(gl("glUseProgram"));
        auto genVertexArrays = reinterpret_cast<PFNGLGENVERTEXARRAYSPROC>(gl("glGenVertexArrays"));
        auto bindVertexArray = reinterpret_cast<PFNGLBINDVERTEXARRAYPROC>(gl("glBindVertexArray"));
        auto genTextures = reinterpret_cast<decltype(&glGenTextures)>(gl("glGenTextures"));
        auto bindTexture = reinterpret_cast<decltype(&glBindTexture)>(gl("glBindTexture"));
        auto texImage2D = reinterpret_cast<decltype(&glTexImage2D)>(gl("glTexImage2D"));
        auto texParameteri = reinterpret_cast<decltype(&glTexParameteri)>(gl("glTexParameteri"));
        if (!createShader || !shaderSource || !compileShader || !createProgram || !attachShader || !linkProgram ||
            !getProgramiv || !useProgram || !genVertexArrays || !bindVertexArray || !genTextures || !bindTexture ||
            !texImage2D || !texParameteri)
            return 1;
        // The quad's corners come from the vertex number, so no buffer is needed.
        const char* vertex =
            "#version 330 core\nout vec2 uv;\nvoid main() {\n"
            "  uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);\n"
            "  gl_Position = vec4(uv * 1.6 - 0.8, 0.0, 1.0);\n}\n";
        const char* fragment =
            "#version 330 core\nin vec2 uv;\nuniform sampler2D picture;\nout vec4 colour;\n"
            "void main() { colour = texture(picture, uv); }\n";
        const GLuint program = createProgram();
        for (auto [kind, source] : {std::pair{GLenum(GL_VERTEX_SHADER), vertex}, {GLenum(GL_FRAGMENT_SHADER), fragment}}) {
            const GLuint shader = createShader(kind);
            shaderSource(shader, 1, &source, nullptr);
            compileShader(shader);
            attachShader(program, shader);
        }
        linkProgram(program);
        GLint linked = 0;
        getProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) return 1;
        useProgram(program);
        GLuint vao = 0, texture = 0;
        genVertexArrays(1, &vao);
        bindVertexArray(vao);
        std::vector<std::uint32_t> pixels(64 * 64);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = ((i / 64 + i) / 8) % 2 ? 0xff8040c0u : 0xff20a0ffu;
        genTextures(1, &texture);
        bindTexture(GL_TEXTURE_2D, texture);
        texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    for (int i = 0; i < 120; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        clear(GL_COLOR_BUFFER_BIT);
        if (drawing) drawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    self = argv[0];
    if (argc > 1 && std::string(argv[1]) == "--trivial-window") return TrivialWindow(false);
    if (argc > 1 && std::string(argv[1]) == "--trivial-drawing-window") return TrivialWindow(true);
    if (const char* other = std::getenv("QUORVEL_BENCH_GAME"); other && *other)
        benchmark::RegisterBenchmark("BM_StartToFirstFramePaired", BM_StartToFirstFramePaired)
            ->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    quorvel::bench::CounterReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Medians over the iterations, in ms; with the load average, as the machine's other work moves them.
    double load[3] = {-1, -1, -1};
    if (getloadavg(load, 3) < 3) load[0] = load[1] = load[2] = -1;
    std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    const double floorMs = reporter.Counter("BM_VersionFloor/", "median_ms");
    const double firstMs = reporter.Counter("BM_StartToFirstFrame/", "median_ms");
    if (floorMs >= 0 && firstMs >= 0)
        std::printf("start to first frame: %.0f ms, less the --version floor (%.0f ms): %.0f ms\n", firstMs, floorMs,
                    firstMs - floorMs);
    const double paired = reporter.Counter("BM_StartToFirstFramePaired/", "median_ms");
    if (paired >= 0)
        std::printf("start to first frame, paired: this build %.0f ms, QUORVEL_BENCH_GAME %.0f ms, ratio %.3f\n", paired,
                    reporter.Counter("BM_StartToFirstFramePaired/", "other_median_ms"),
                    reporter.Counter("BM_StartToFirstFramePaired/", "ratio"));
    const double at200 = reporter.Counter("BM_BigBoardFrameNullDriver/200/", "cpu_ms_per_frame");
    const double perObject = reporter.Counter("BM_BigBoardFrameNullDriver/350/", "us_per_extra_object");
    if (at200 >= 0 && reporter.Counter("BM_BigBoardFrameNullDriver/350/", "cpu_ms_per_frame") >= 0)
        std::printf("game frame CPU, 30x30, 200 objects: %.3f ms; per extra object: %.3f us\n", at200, perObject);
    const double game = reporter.Counter("BM_PlaythroughOfThreeLevels/", "peak_memory_mb");
    const double window = reporter.Counter("BM_TrivialWindowMemory/", "peak_memory_mb");
    if (game > 0 && window > 0)
        std::printf("peak memory: game %.1f MiB, trivial SDL+GL window %.1f MiB, difference %.1f MiB\n", game, window,
                    game - window);
    const double drawing = reporter.Counter("BM_TrivialDrawingWindowMemory/", "peak_memory_mb");
    if (game > 0 && drawing > 0)
        std::printf("peak memory: game %.1f MiB, trivial SDL+GL window drawing one textured quad %.1f MiB, difference "
                    "%.1f MiB\n",
                    game, drawing, game - drawing);
    benchmark::Shutdown();
    return 0;
}
