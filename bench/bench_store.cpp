// Store start-up: loading the save maps of a store with all 100 built-in levels completed, with the key
// derivation cached (once per salt) against derived on every call; prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "RatioReporter.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/LevelNameData.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/SaveManager.h"
#include "platform/crypto/NettleCipher.h"
#include "platform/store/SqliteStore.h"

namespace {

using namespace quorvel;

// A temporary data folder with every built-in level completed, shared by both benchmarks.
class CompletedStore {
public:
    CompletedStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : "quorvel-bench";
        engine::Platform::SetPersistentDataPath(folder_);
        store_ = std::make_unique<platform::SqliteStore>(folder_);
        engine::Prefs::SetStore(store_.get());
        platform::NettleCipher cipher("lanternfox", "marbleknot");
        EncryptedPrefs::Init(&cipher);
        LevelNameData::Rebuild();
        auto& save = SaveManager::Instance();
        save.LoadScoresIntoManager();
        for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus})
            for (int i = 0; i < LevelNameData::Instance().GetLevelPack(pack).Count(); ++i)
                save.SaveLevelScoreData(i, 20 + i, 12.5f + static_cast<float>(i), pack);
        EncryptedPrefs::Init(nullptr);
    }
    ~CompletedStore() {
        engine::Prefs::SetStore(nullptr);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::string folder_;
    std::unique_ptr<platform::SqliteStore> store_;
};

CompletedStore& Store() {
    static CompletedStore store;
    return store;
}

// One start-up: a new cipher (as the app makes one per run) and the maps loaded from the store.
void LoadMaps(benchmark::State& state, bool cacheKeys) {
    Store();
    int completed = 0;
    for (auto _ : state) {
        platform::NettleCipher cipher("lanternfox", "marbleknot", cacheKeys);
        EncryptedPrefs::Init(&cipher);
        auto& save = SaveManager::Instance();
        save.Unload();
        save.LoadScoresIntoManager();
        completed = static_cast<int>(save.Completed->size());
        benchmark::DoNotOptimize(completed);
        state.counters["derivations"] = cipher.Derivations();
        EncryptedPrefs::Init(nullptr);
    }
    if (completed != 100) state.SkipWithError("the store does not hold 100 completed levels");
}

void BM_LoadMaps_CachedKey(benchmark::State& state) { LoadMaps(state, true); }
void BM_LoadMaps_UncachedKey(benchmark::State& state) { LoadMaps(state, false); }
BENCHMARK(BM_LoadMaps_CachedKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMaps_UncachedKey)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    quorvel::engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratio("uncached / cached key derivation, loading 100 completed levels", "BM_LoadMaps_UncachedKey",
                   "BM_LoadMaps_CachedKey", 1);
    benchmark::Shutdown();
    return 0;
}
