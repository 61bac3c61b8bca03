// Frame cost of a 30 x 30 board with 200 board objects (update alone, as the baseline, and update plus GL
// draw submission, as a share of a 16.7 ms frame), time from start to the first frame shown, and the longest
// frame and peak memory of a session that loads three levels. The GL parts need a display (xvfb-run -a).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "BenchLevels.h"
#include "content/Content.h"
#include "content/MoveReplay.h"
#include "content/Sounds.h"
#include "content/TileAtlas.h"
#include "engine/Harness.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/Settings.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;
using quorvel::bench::BigLevel;

constexpr double kFrameMs = 1000.0 / 60.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }


// The game's settings in memory, its content registered once.
struct Game {
    engine::MemoryKeyValueStore store;
    platform::NettleCipher cipher{"lanternfox", "marbleknot"};
    Game() {
        engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);
        engine::Prefs::SetStore(&store);
        EncryptedPrefs::Init(&cipher);
        engine::Resources::SetAssetsRoot(QUORVEL_ASSETS_DIR);
    }
    static Game& Get() {
        static Game game;
        return game;
    }
};

bool content_registered = false;
void RegisterOnce(bool music) {
    if (content_registered) return;
    content::RegisterContent();
    content::RegisterSounds(music);
    content_registered = true;
}

// A window and renderer shared by the GL benchmarks; null without a display.
struct Gl {
    platform::SdlWindow window;
    platform::GlRenderer renderer;
    bool ok = false;
    static Gl* Get() {
        static Gl gl;
        static bool tried = false;
        if (!tried) {
            tried = true;
            std::string error;
            platform::WindowSettings settings;
            settings.title = "bench";
            settings.vsync = false;
            gl.ok = gl.window.Open(settings, &error) && gl.renderer.Init(&error, gl.window.IsGles());
        }
        return gl.ok ? &gl : nullptr;
    }
};

bool OpenBigBoard(engine::Harness& harness) {
    Game::Get();
    RegisterOnce(false);
    LevelData::ResetInstance();
    std::string error;
    if (!content::LoadLevelFromText("Bench", BigLevel(30, 30, 200), &error)) return false;
    harness.LoadScene(SceneNames::GameMobile);
    content::MoveReplay replay(harness);
    return replay.WaitUntilReady();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// One frame of play per iteration: every component's update, and with draw the renderer's submission. The
// picture is presented outside the measurement, as the frame loop does after the engine's step.
void FrameBench(benchmark::State& state, bool draw) {
    Gl* gl = draw ? Gl::Get() : nullptr;
    if (draw && !gl) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    engine::Harness harness(1.f / 60.f);
    if (gl) harness.GetEngine().SetRenderer(&gl->renderer);
    if (!OpenBigBoard(harness)) {
        state.SkipWithError("the board did not become ready");
        return;
    }
    double cpuMs = 0, batchMs = 0;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        harness.Frame();
        cpuMs += ThreadCpuMs() - before;
        if (gl) batchMs += gl->renderer.LastFrame().batchMs;
        if (gl) {
            state.PauseTiming();
            gl->window.Present();
            state.ResumeTiming();
        }
    }
    const double perFrame = cpuMs / double(std::max<int64_t>(1, state.iterations()));
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["share_of_16.7ms"] = perFrame / kFrameMs;
    state.counters["objects"] = double(engine::ActiveScene().ObjectCount());
    if (gl) {
        // The part that is the game's own work: gathering, sorting and batching; the rest is the GL driver
        // (under Xvfb a software rasteriser that works in this thread).
        state.counters["batch_ms_per_frame"] = batchMs / double(std::max<int64_t>(1, state.iterations()));
        state.counters["draw_calls"] = gl->renderer.LastFrame().drawCalls;
        state.counters["sprites"] = gl->renderer.LastFrame().sprites;
    }
    harness.GetEngine().SetRenderer(nullptr);
    engine::SceneManager::Reset();
}

void BM_FrameUpdateOnly(benchmark::State& state) { FrameBench(state, false); }
void BM_FrameUpdateAndDraw(benchmark::State& state) { FrameBench(state, true); }

// Start to first frame shown, as the program does it: the pictures drawn on workers while the window and GL
// open, settings, templates, sound effects and music, the first level's scene, one frame drawn and presented.
// Runs first, before anything is cached by the other benchmarks.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        content::DrawPicturesAhead(128, true);
        Gl* gl = Gl::Get();
        const auto window = Clock::now();
        if (!gl) {
            state.SkipWithError("no display: run under xvfb-run -a");
            return;
        }
        gl->renderer.SetFreePixelsAfterUpload(true);
        Game::Get();
        content::RegisterContent();
        const auto pictures = Clock::now();
        content::RegisterSounds(true);
        content_registered = true;
        const auto sounds = Clock::now();
        engine::Harness harness(1.f / 60.f);
        harness.GetEngine().SetRenderer(&gl->renderer);
        LevelManager::Instance().Pack = LevelPack::Easy;
        LevelManager::Instance().ChangeLevel(0);
        engine::SceneManager::ApplyPendingLoad();
        harness.Frame();
        gl->window.Present();
        const auto shown = Clock::now();
        gl->renderer.SetFreePixelsAfterUpload(false);
        state.counters["ms_to_first_frame"] = Ms(shown - start);
        state.counters["window_gl_ms"] = Ms(window - start);
        state.counters["pictures_wait_ms"] = Ms(pictures - window);
        state.counters["sounds_ms"] = Ms(sounds - pictures);
        harness.GetEngine().SetRenderer(nullptr);
        engine::SceneManager::Reset();
    }
}

// A scripted session: three levels loaded one after the other, each played for two seconds. No frame should
// take 50 ms; the longest one, and the peak memory of the process, are reported.
void BM_SessionOfThreeLevels(benchmark::State& state) {
    Gl* gl = Gl::Get();
    if (!gl) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    Game::Get();
    RegisterOnce(true);
    for (auto _ : state) {
        engine::Harness harness(1.f / 60.f);
        harness.GetEngine().SetRenderer(&gl->renderer);
        double longest = 0;
        auto frame = [&] {
            const auto t = Clock::now();
            harness.Frame();
            longest = std::max(longest, Ms(Clock::now() - t));
            gl->window.Present();
        };
        LevelManager& levels = LevelManager::Instance();
        levels.Pack = LevelPack::Easy;
        levels.ChangeLevel(0);
        for (int level = 0; level < 3; ++level) {
            for (int i = 0; i < 120; ++i) frame();
            if (level < 2) levels.GoToNextLevel();
        }
        state.counters["longest_frame_ms"] = longest;
        state.counters["limit_ms"] = 50;
        state.counters["peak_memory_mb"] = PeakMemoryMb();
        harness.GetEngine().SetRenderer(nullptr);
        engine::SceneManager::Reset();
    }
}

// Start-up first, while nothing is registered yet.
BENCHMARK(BM_StartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUpdateOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SessionOfThreeLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
