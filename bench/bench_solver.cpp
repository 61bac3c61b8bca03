// Solver speed: verifying the shipped levels and solving generated boards, against a plain flood fill.
#include <benchmark/benchmark.h>

#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "solver/Board.h"
#include "solver/Solver.h"
#include "solver/Verify.h"

namespace {

using namespace quorvel;

// A room of purple touch tiles around the spawn: every lit tile blocks, so the search is a
// self-avoiding walk over the room, the hardest shape the shipped touch levels take.
Level TouchRoom(int w, int h) {
    Level level;
    level.levelWidth = w + 2;
    level.levelHeight = h + 2;
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) {
            const bool edge = x == 0 || y == 0 || x == w + 1 || y == h + 1;
            level.levelDataBuffer.push_back(edge ? int(TileID::wall) : int(TileID::touchPurple));
        }
    level.levelDataBuffer[static_cast<std::size_t>(1 + (h / 2) * (w + 2))] = int(TileID::playerSpawn);
    level.teleporterConnections = std::vector<Vector2f>{};
    return level;
}

std::vector<std::string> ShippedOrEmpty() {
    const std::string dir = QUORVEL_ASSETS_DIR "/levels";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return solver::CollectLevelFiles({dir});
}

// Baseline: reachability over the same board with no rules at all.
void BM_Baseline_FloodFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Level level = TouchRoom(n, n);
    for (auto _ : state) {
        std::vector<char> seen(level.levelDataBuffer.size(), 0);
        std::deque<int> open{1 + (n / 2) * (n + 2)};
        std::size_t count = 0;
        while (!open.empty()) {
            const int c = open.front();
            open.pop_front();
            if (seen[c] || level.levelDataBuffer[c] == int(TileID::wall)) continue;
            seen[c] = 1;
            ++count;
            for (int d : {1, -1, n + 2, -(n + 2)}) open.push_back(c + d);
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_Baseline_FloodFill)->Arg(3)->Arg(4);

void BM_SolveTouchRoom(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::string error;
    const auto board = solver::CompileBoard(TouchRoom(n, n), &error);
    if (!board) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t states = 0;
    for (auto _ : state) {
        const solver::Solution s = solver::Solve(*board);
        states = s.states;
        benchmark::DoNotOptimize(s.moves.data());
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveTouchRoom)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole shipped set on two threads, as the verify check runs it; generated rooms stand in when
// no levels are present.
void BM_VerifyShippedTwoThreads(benchmark::State& state) {
    const auto files = ShippedOrEmpty();
    if (files.empty()) {
        for (auto _ : state) {
            const auto board = solver::CompileBoard(TouchRoom(4, 4), nullptr);
            benchmark::DoNotOptimize(solver::Solve(*board).states);
        }
        return;
    }
    for (auto _ : state) {
        const auto reports = solver::VerifyAll(files, {}, 2);
        benchmark::DoNotOptimize(reports.data());
    }
    state.counters["levels"] = static_cast<double>(files.size());
}
BENCHMARK(BM_VerifyShippedTwoThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
