// Puzzle core costs: loading a 30 x 30 level and the walkability queries over it, and the push rule down a
// chain of 840 push tiles; each against a plain baseline in the same run, with the ratios printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "RatioReporter.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/board/Push.h"
#include "game/core/IPlayer.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/core/PlayerController.h"

namespace {

using namespace quorvel;
// Times a slow path and a plain baseline side by side, so that main can divide one by the other
// and print a ratio that depends less on the machine. Two boards feed it: a mixed one, written to
// a temporary assets folder and read back through LevelManager, and a snake of push tiles built
// straight into LevelData. LevelData is one shared instance, and the push boards fill it only
// once, so the walkability benchmarks, which load another level into it, have to be registered
// before the push ones.
constexpr int kSide = 30;

// A 30 x 30 board with walls, keys, doors and touch tiles scattered over the floor.
Level MixedLevel() {
    Level level;
    level.levelWidth = level.levelHeight = kSide;
    level.name = "bench";
    for (int i = 0; i < kSide * kSide; ++i) {
        // A fixed scatter instead of random numbers, so each run measures the same board. 7919
        // leaves 2 when divided by 13, so the pattern repeats every 13 cells: i = 0, 7, 1, 8 and 2
        // give r = 0 to 4 and the special kinds, and the other eight cells in 13 become 1.
        const int r = (i * 7919) % 13;
        level.levelDataBuffer.push_back(r == 0 ? 2 : r == 1 ? 3 : r == 2 ? 4 : r == 3 ? 13 : r == 4 ? 27 : 1);
    }
    // Index 31 is cell (1, 1), as 1 + 1 * 30 = 31.
    level.levelDataBuffer[31] = 0;
    level.teleporterConnections = std::vector<Vector2f>{{40, 80}, {120, 500}};
    return level;
}

// Row 0 is floor with the token at (0, 0); rows 1 to 28 snake from left to right and back in push tiles;
// row 29 is floor, where the chain sets the token down.
Level SnakeLevel() {
    Level level;
    level.levelWidth = level.levelHeight = kSide;
    level.levelDataBuffer.assign(kSide * kSide, 1);
    for (int y = 1; y <= 28; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Odd rows run right and turn up at x = 29, even rows run left and turn up at x = 0.
            // Row 1 therefore hands over at (29, 1) to (29, 2), and row 28 ends at (0, 28), just
            // below the floor of row 29. The 28 rows of 30 tiles make the 840 of the chain.
            const bool rightward = y % 2 == 1;
            const bool turn = rightward ? x == kSide - 1 : x == 0;
            level.levelDataBuffer[x + y * kSide] =
                int(turn ? TileID::pushUp : rightward ? TileID::pushRight : TileID::pushLeft);
        }
    level.teleporterConnections = std::vector<Vector2f>{};
    return level;
}

class Assets {
public:
    Assets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-core-XXXXXX").string();
        // mkdtemp rewrites the X's in pattern in place, so pattern holds the real folder name once
        // the call succeeds. On failure a fixed folder relative to the working directory is used
        // instead.
        root_ = mkdtemp(pattern.data()) ? pattern : "quorvel-bench-core";
        std::filesystem::create_directories(std::filesystem::path(root_) / "levels");
        text_ = WriteLevel(MixedLevel());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a benchmark can read it. The file's base name has to match the "Bench"
        // passed to LoadJSON.
        std::ofstream(std::filesystem::path(root_) / "levels" / "Bench.txt") << text_;
        engine::Resources::SetAssetsRoot(root_);
    }
    ~Assets() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& Text() const { return text_; }

private:
    std::string root_, text_;
};

Assets& TheAssets() {
    // Built on the first call and destroyed at normal program exit, so the folder outlasts all the
    // benchmarks that load from it.
    static Assets assets;
    return assets;
}

// ---- Loading -------------------------------------------------------------------------------------------

void BM_ParseLevel(benchmark::State& state) {
    const std::string& text = TheAssets().Text();
    for (auto _ : state) benchmark::DoNotOptimize(ParseLevel(text, nullptr));
}
void BM_LoadJSON(benchmark::State& state) {
    // Called ahead of the loop so that creating the folder and writing the level are not timed.
    TheAssets();
    for (auto _ : state) {
        const bool ok = LevelManager::LoadJSON("Bench", false);
        // A run marked with an error is left out of the reporter's times, so a failed load gives
        // no ratio rather than a misleading one.
        if (!ok) state.SkipWithError("the level did not load");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ParseLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadJSON)->Unit(benchmark::kMicrosecond);

// ---- Walkability ---------------------------------------------------------------------------------------

constexpr Direction kFour[] = {Direction::up, Direction::right, Direction::down, Direction::left};

// The same answers straight from the array and the catalogue.
void BM_WalkabilityBaseline(benchmark::State& state) {
    TheAssets();
    LevelManager::LoadJSON("Bench", false);
    const std::vector<int>& cells = LevelData::Instance().LevelDataBuffer();
    const auto& tiles = TileData::Tiles();
    for (auto _ : state) {
        int open = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (Direction d : kFour) {
                    const int nx = x + Dir::X(d), ny = y + Dir::Y(d);
                    // Neighbours off the board count as closed. Of the 3600 queries, 120 (30 on
                    // each side) stop here without reading a cell.
                    if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
                    open += tiles[static_cast<size_t>(cells[static_cast<size_t>(nx + ny * kSide)])].Pathable;
                }
        benchmark::DoNotOptimize(open);
    }
}
void BM_IsPathable(benchmark::State& state) {
    TheAssets();
    LevelData& data = LevelData::Instance();
    LevelManager::LoadJSON("Bench", false);
    for (auto _ : state) {
        int open = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (Direction d : kFour) open += data.IsPathable(x, y, d);
        benchmark::DoNotOptimize(open);
    }
}
void BM_CheckAllDirections(benchmark::State& state) {
    TheAssets();
    // NumPaths is called once per cell, so 900 calls are set against the baseline's 3600
    // single-direction queries.
    LevelData& data = LevelData::Instance();
    LevelManager::LoadJSON("Bench", false);
    for (auto _ : state) {
        int open = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) open += data.NumPaths(x, y);
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_WalkabilityBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsPathable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAllDirections)->Unit(benchmark::kMicrosecond);

// ---- Push rule -----------------------------------------------------------------------------------------

struct StillToken : IPlayer {
    int x = 0, y = 0;
    // The enum is written with its namespace because this class has a method called Direction,
    // which hides the type's name inside it.
    std::vector<quorvel::Direction> canMove{quorvel::Direction::up};
    int X() const override { return x; }
    void SetX(int v) override { x = v; }
    int Y() const override { return y; }
    void SetY(int v) override { y = v; }
    int NumKeys() const override { return 0; }
    void SetNumKeys(int) override {}
    TouchColor Color() const override { return TouchColor::purple; }
    void SetColor(TouchColor) override {}
    quorvel::Direction Direction() const override { return quorvel::Direction::none; }
    void SetDirection(quorvel::Direction) override {}
    std::vector<quorvel::Direction>& CanMove() override { return canMove; }
    engine::GameObject* LeftIndicator() const override { return nullptr; }
    engine::GameObject* RightIndicator() const override { return nullptr; }
    engine::GameObject* UpIndicator() const override { return nullptr; }
    engine::GameObject* DownIndicator() const override { return nullptr; }
    glm::vec2 PushMoveOffset() const override { return glm::vec2(0.f); }
    void SetPushMoveOffset(glm::vec2) override {}
    float PushMoveSpeed() const override { return 0.12f; }
    void SetPushMoveSpeed(float) override {}
    bool PushMoveLockMovement() const override { return false; }
    void SetPushMoveLockMovement(bool) override {}
};

// The snake board with a push tile object on every push cell, as board construction makes them.
class SnakeBoard {
public:
    SnakeBoard() {
        // The harness member is already constructed when this body runs, whatever its place in the
        // class. Resetting LevelData drops the level and triggers left by an earlier benchmark or
        // by the other SnakeBoard.
        LevelData::ResetInstance();
        LevelData& data = LevelData::Instance();
        data.CurrentLevel = SnakeLevel();
        data.LevelWidth = data.LevelHeight = kSide;
        for (int i = 0; i < data.Length(); ++i) {
            const auto t = static_cast<TileID>(data.Item(i));
            if (t == TileID::normal) continue;
            auto* object = engine::ActiveScene().CreateObject("push");
            // Floor was skipped above and the snake holds only three push kinds, so whatever is
            // neither up nor right is left.
            const Direction d = t == TileID::pushUp ? Direction::up : t == TileID::pushRight ? Direction::right : Direction::left;
            object->AddComponent<Push>()->Setup(i % kSide, i / kSide, d, t, nullptr);
            // Triggers is keyed by cell index, the same i that gives the position: 59 is (29, 1),
            // the first turn.
            data.Triggers[i] = object;
            ++chain;
        }
    }
    int chain = 0;

private:
    engine::Harness harness;
};

// Follows the same chain reading only the cell kinds: what the rule costs without the object look-ups.
void BM_PushChainBaseline(benchmark::State& state) {
    // Static because the library may call this function several times while it settles on an
    // iteration count, and the board should be built only once.
    static SnakeBoard board;
    const std::vector<int>& cells = LevelData::Instance().LevelDataBuffer();
    for (auto _ : state) {
        int x = 0, y = 1, steps = 0;
        // Kinds 7 to 10 keep the walk going, and the floor of row 29 ends it, so no bounds check
        // is needed. From (0, 1) it takes 29 steps right and one up for the first row, and 840
        // steps in all to reach (0, 29).
        for (int t = cells[x + y * kSide]; t >= 7 && t <= 10; t = cells[static_cast<size_t>(x + y * kSide)]) {
            const Direction d = t == 10 ? Direction::up : t == 9 ? Direction::right : Direction::left;
            x += Dir::X(d);
            y += Dir::Y(d);
            ++steps;
        }
        benchmark::DoNotOptimize(steps);
    }
    state.counters["chain"] = board.chain;
}
void BM_PushRule(benchmark::State& state) {
    static SnakeBoard board;
    StillToken token;
    // The controller is given the token's address, so the token is declared first and is destroyed
    // last.
    PlayerController controller(&token);
    std::vector<Direction> valid;
    for (auto _ : state) {
        controller.CheckAllDirectionsValid(valid);
        if (valid.empty()) state.SkipWithError("the chain should set the token down on the top row");
        benchmark::DoNotOptimize(valid.data());
    }
    state.counters["chain"] = board.chain;
}
// Reported times are in each benchmark's own unit, so both sides of a ratio must share one;
// nanoseconds against microseconds would be off by a factor of 1000.
BENCHMARK(BM_PushChainBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushRule)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    quorvel::engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the reported ones exactly. Options such as Iterations or MinTime add a
    // suffix to a benchmark's name, after which the lookup finds nothing and the line is silently
    // left out, just as when a filter skips one of the pair.
    reporter.Ratio("LoadJSON / parsing the text alone (30 x 30)", "BM_LoadJSON", "BM_ParseLevel");
    reporter.Ratio("IsPathable / raw array reads (3600 queries)", "BM_IsPathable", "BM_WalkabilityBaseline");
    reporter.Ratio("NumPaths / raw array reads (900 cells)", "BM_CheckAllDirections", "BM_WalkabilityBaseline");
    reporter.Ratio("push rule / bare chain walk (840 tiles)", "BM_PushRule", "BM_PushChainBaseline");
    benchmark::Shutdown();
    return 0;
}
