// The hint's cost: the next move from halfway along the par route, and the hint from the start, against
// solving the level from its start in the same run.
#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "RatioReporter.h"
#include "solver/Position.h"

namespace {

using namespace quorvel;

// The hardest shipped level of each pack that a hint is most likely asked on.
const char* const kLevels[] = {"Plus", "poly3"};

// Both positions belong to the same compiled board, so one load serves the solve and either hint.
struct Fixture {
    solver::Board board;
    solver::State start, halfway;
};

// Gives nullopt when the text doesn't parse or the board doesn't compile; the null arguments mean
// no reason is kept.
std::optional<Fixture> Load(const char* key) {
    std::ifstream in(std::string(QUORVEL_ASSETS_DIR) + "/levels/" + key + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto level = ParseLevel(text.str(), nullptr);
    if (!level) return std::nullopt;
    auto board = solver::CompileBoard(*level, nullptr);
    if (!board) return std::nullopt;
    const solver::Solution par = solver::Solve(*board);
    // The half count rounds down: a par route of 7 moves replays the first 3, and a route of 1
    // replays none, leaving halfway at the start.
    const solver::ReplayResult half = solver::Replay(*board, par.moves.substr(0, par.moves.size() / 2));
    return Fixture{*board, solver::Model(*board).Start(), half.final};
}

// Load solves the level once itself, so it has to stay outside the timed loop or every figure
// would include a full solve.
void Run(benchmark::State& state, bool hint, bool fromHalfway) {
    const auto f = Load(kLevels[state.range(0)]);
    if (!f) {
        state.SkipWithError("level missing");
        return;
    }
    state.SetLabel(kLevels[state.range(0)]);
    for (auto _ : state) {
        if (hint) {
            // DoNotOptimize keeps the result in use, so the compiler can't drop the search being
            // timed.
            benchmark::DoNotOptimize(solver::NextMove(f->board, fromHalfway ? f->halfway : f->start).move);
        } else {
            benchmark::DoNotOptimize(solver::Solve(f->board).states);
        }
    }
}

void BM_Baseline_SolveFromStart(benchmark::State& state) { Run(state, false, false); }
void BM_HintFromStart(benchmark::State& state) { Run(state, true, false); }
void BM_HintFromHalfway(benchmark::State& state) { Run(state, true, true); }
// DenseRange includes both ends, giving runs /0 and /1, one per entry of kLevels. A third level
// needs these ranges and the loop in main widened together.
BENCHMARK(BM_Baseline_SolveFromStart)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintFromStart)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintFromHalfway)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RatioReporter reporter;
    // Must come before the ratios, which are worked out from the times this run hands to the
    // reporter.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int i = 0; i < 2; ++i) {
        // Rebuilds the suffix of the registered names: i = 1 compares BM_HintFromStart/1 with
        // BM_Baseline_SolveFromStart/1, labelled (poly3).
        const std::string arg = "/" + std::to_string(i);
        const std::string what = std::string(" (") + kLevels[i] + ")";
        reporter.Ratio(("hint from the start / solving from the start" + what).c_str(), "BM_HintFromStart" + arg,
                       "BM_Baseline_SolveFromStart" + arg);
        reporter.Ratio(("hint from halfway / solving from the start" + what).c_str(), "BM_HintFromHalfway" + arg,
                       "BM_Baseline_SolveFromStart" + arg, 4);
    }
    benchmark::Shutdown();
    return 0;
}
