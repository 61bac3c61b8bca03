// The store: a start with all 100 built-in levels completed (every entry read, the key derivation cached)
// against the same start paying one key derivation per entry; one completion's commit against one bare
// SQLite row commit with the same synchronous setting; opening the store with its integrity check; and
// dump and import at two sizes, to show they grow linearly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
#include "game/save/SaveTransfer.h"
#include "platform/store/SqliteStore.h"

namespace {

using namespace quorvel;

constexpr const char* Password = "lanternfox";
constexpr const char* Salt = "marbleknot";

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : "quorvel-bench";
}

// A temporary data folder with every built-in level completed, opened once for all benchmarks.
class CompletedStore {
public:
    CompletedStore() : folder_(TempFolder()) {
        engine::Platform::SetPersistentDataPath(folder_);
        store_ = std::make_unique<platform::SqliteStore>(folder_);
        engine::Prefs::SetStore(store_.get());
        platform::NettleCipher cipher(Password, Salt);
        EncryptedPrefs::Init(&cipher);
        LevelNameData::Rebuild();
        auto& save = SaveManager::Instance();
        save.LoadScoresIntoManager();
        for (LevelPack pack : {LevelPack::Easy, LevelPack::Medium, LevelPack::Hard, LevelPack::Bonus})
            for (int i = 0; i < LevelNameData::Instance().GetLevelPack(pack).Count(); ++i)
                save.SaveLevelScoreData(i, 20 + i, 12.5f + static_cast<float>(i), pack);
        save.Unload();
        EncryptedPrefs::Init(nullptr);
    }
    ~CompletedStore() {
        engine::Prefs::SetStore(nullptr);
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<platform::SqliteStore> store_;
};

CompletedStore& Store() {
    static CompletedStore store;
    return store;
}

// One start-up: a new cipher (as the app makes one per run) and the maps loaded from the open store.
// perEntryDerivation adds one key derivation for every entry read, as a start without the cache would pay
// at the least.
void StoreStart(benchmark::State& state, bool perEntryDerivation) {
    Store();
    int completed = 0;
    for (auto _ : state) {
        platform::NettleCipher cipher(Password, Salt);
        EncryptedPrefs::Init(&cipher);
        auto& save = SaveManager::Instance();
        save.Unload();
        save.LoadScoresIntoManager();
        completed = static_cast<int>(save.Completed->size());
        int derivations = cipher.Derivations();
        if (perEntryDerivation)
            for (int i = 0; i < completed; ++i, ++derivations)
                benchmark::DoNotOptimize(platform::NettleCipher::DeriveKey(Password, Salt));
        state.counters["derivations"] = derivations;
        EncryptedPrefs::Init(nullptr);
    }
    if (completed != 100) state.SkipWithError("the store does not hold 100 completed levels");
}

void BM_StoreStart_Cached(benchmark::State& state) { StoreStart(state, false); }
void BM_StoreStart_PerEntryDerivation(benchmark::State& state) { StoreStart(state, true); }
BENCHMARK(BM_StoreStart_Cached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreStart_PerEntryDerivation)->Unit(benchmark::kMillisecond);

// Opening the store as the game does at start: WAL, schema check, integrity check, statements.
void BM_StoreOpen(benchmark::State& state) {
    const std::string folder = Store().Folder();
    for (auto _ : state) {
        platform::SqliteStore store(folder);
        benchmark::DoNotOptimize(store.IsOpen());
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMillisecond);

// What one completion stores, as one batch: time played, score, coins, advert counter.
void BM_CompletionCommit(benchmark::State& state) {
    Store();
    platform::NettleCipher cipher(Password, Salt);
    EncryptedPrefs::Init(&cipher);
    auto& save = SaveManager::Instance();
    save.Unload();
    save.LoadScoresIntoManager();
    int n = 0;
    for (auto _ : state) {
        SaveBatch batch;
        EncryptedPrefs::SetFloat("GameTimeSinceLastAd", EncryptedPrefs::GetFloat("GameTimeSinceLastAd") + 1.f);
        save.SaveLevelScoreData(n % 10, 20 + n % 7, 12.5f, LevelPack::Easy);
        save.CoinTransact(n % 2 ? 1 : -1);
        EncryptedPrefs::SetInt("LevelsSinceLastAd", ++n);
        if (!batch.Commit()) state.SkipWithError("the completion was not stored");
    }
    save.Unload();
    EncryptedPrefs::Init(nullptr);
}
BENCHMARK(BM_CompletionCommit)->Unit(benchmark::kMillisecond);

// The floor: one row written in its own transaction, same journal and synchronous setting as the store.
void BM_BareRowCommit(benchmark::State& state) {
    const std::string folder = TempFolder();
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/bare.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE t(k TEXT PRIMARY KEY, v TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES('row', ?1) ON CONFLICT(k) DO UPDATE SET v = excluded.v", -1,
                       &insert, nullptr);
    int n = 0;
    for (auto _ : state) {
        sqlite3_bind_int(insert, 1, ++n);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("the row was not written");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_BareRowCommit)->Unit(benchmark::kMillisecond);

// A store of n enciphered entries in memory, so that the transfer itself is measured.
engine::MemoryKeyValueStore& Entries(int n) {
    static std::map<int, std::unique_ptr<engine::MemoryKeyValueStore>> stores;
    auto& slot = stores[n];
    if (!slot) {
        slot = std::make_unique<engine::MemoryKeyValueStore>();
        platform::NettleCipher cipher(Password, Salt);
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < n; ++i) rows.emplace_back(cipher.Encipher("level" + std::to_string(i)), cipher.Encipher("{}"));
        slot->SetMany(rows);
    }
    return *slot;
}

void BM_Dump(benchmark::State& state) {
    platform::NettleCipher cipher(Password, Salt);
    auto& store = Entries(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(DumpText(DumpStore(store, cipher)));
}
BENCHMARK(BM_Dump)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    platform::NettleCipher cipher(Password, Salt);
    const std::string file = ExportProgress(Entries(static_cast<int>(state.range(0))), cipher);
    for (auto _ : state) {
        engine::MemoryKeyValueStore target;
        std::string error;
        if (!ImportProgress(file, target, cipher, &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_Import)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    quorvel::engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    quorvel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratio("store start, per-entry derivation / cached", "BM_StoreStart_PerEntryDerivation",
                   "BM_StoreStart_Cached");
    reporter.Ratio("completion commit / bare row commit", "BM_CompletionCommit", "BM_BareRowCommit");
    if (const auto open = reporter.times.find("BM_StoreOpen"); open != reporter.times.end())
        std::printf("store open with its integrity check: %.2f ms\n", open->second);
    reporter.Ratio("dump, 40000 / 10000 entries", "BM_Dump/40000", "BM_Dump/10000");
    reporter.Ratio("import, 40000 / 10000 entries", "BM_Import/40000", "BM_Import/10000");
    benchmark::Shutdown();
    return 0;
}
