// Play board cost: one frame of a 30 x 30 board with 200 polling board objects against the same board
// without them, and building the floor and wall meshes against copying the cells they are built from.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/Content.h"
#include "content/MoveReplay.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "game/board/BoardMesh.h"
#include "leveldoc/Level.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/save/EncryptedPrefs.h"
#include "platform/crypto/NettleCipher.h"

namespace {

using namespace quorvel;

constexpr int kSide = 30;

// A walled 30 x 30 board, the spawn in a corner and, when asked, 200 board objects of the kinds that poll
// every frame without the token on them (drops, touch tiles, unlinked teleporters, push tiles, keys).
Level Board(int objects) {
    std::vector<int> cells(size_t(kSide * kSide), int(TileID::normal));
    for (int i = 0; i < kSide; ++i) {
        cells[size_t(i)] = cells[size_t(i + (kSide - 1) * kSide)] = int(TileID::wall);
        cells[size_t(i * kSide)] = cells[size_t(kSide - 1 + i * kSide)] = int(TileID::wall);
    }
    // A few inner wall blocks, so the wall mesh has hidden faces to skip.
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x) cells[size_t(x + y * kSide)] = int(TileID::wall);
    cells[size_t(1 + 1 * kSide)] = int(TileID::playerSpawn);
    const TileID kinds[] = {TileID::dropBlue, TileID::touchBlue, TileID::teleporter, TileID::pushUp,
                            TileID::key, TileID::touchDoubleBlueGreen, TileID::touch, TileID::dropPink};
    int placed = 0;
    for (int y = 16; y < kSide - 1 && placed < objects; ++y)
        for (int x = 1; x < kSide - 1 && placed < objects; ++x, ++placed)
            cells[size_t(x + y * kSide)] = int(kinds[placed % 8]);
    return Level(cells, "bench", kSide, kSide, {});
}

struct PlayBoard {
    explicit PlayBoard(int objects) {
        static bool registered = [] {
            engine::Log::SetEcho(false);
            content::RegisterContent();
            return true;
        }();
        (void)registered;
        EncryptedPrefs::Init(&cipher);
        LevelData::ResetInstance();
        std::string error;
        content::LoadLevelFromText("bench", WriteLevel(Board(objects)), &error);
        harness.LoadScene(SceneNames::GameMobile);
        replay.WaitUntilReady();
        replay.Settle();
    }
    platform::NettleCipher cipher{"bench", "bench"};
    engine::Harness harness{1.f / 60.f};
    content::MoveReplay replay{harness};
};

void BM_Baseline_FrameWithoutBoardObjects(benchmark::State& state) {
    PlayBoard board(0);
    for (auto _ : state) board.harness.Frame();
}
BENCHMARK(BM_Baseline_FrameWithoutBoardObjects);

void BM_FrameWith200BoardObjects(benchmark::State& state) {
    PlayBoard board(200);
    state.counters["objects"] = double(LevelData::Instance().Triggers.size());
    for (auto _ : state) board.harness.Frame();
}
BENCHMARK(BM_FrameWith200BoardObjects);

// Baseline: the cells copied as often as a mesh build reads them.
void BM_Baseline_CopyCells(benchmark::State& state) {
    const Level level = Board(200);
    for (auto _ : state) {
        std::vector<int> copy = level.levelDataBuffer;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Baseline_CopyCells);

void BM_FlatMesh30x30(benchmark::State& state) {
    const Level level = Board(200);
    for (auto _ : state) benchmark::DoNotOptimize(GetFlatMesh({level.levelDataBuffer, kSide, kSide}));
}
BENCHMARK(BM_FlatMesh30x30);

void BM_WallMesh30x30(benchmark::State& state) {
    const Level level = Board(200);
    for (auto _ : state) benchmark::DoNotOptimize(GetMesh({level.levelDataBuffer, kSide, kSide}));
}
BENCHMARK(BM_WallMesh30x30);

}  // namespace

BENCHMARK_MAIN();
