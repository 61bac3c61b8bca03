// A real completion killed at every write the store makes (and, in process, failed there as on a full
// disk): afterwards the store holds the whole completion or none of it, and takes the next one.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "completion/CompletionFixture.h"
#include "engine/Scene.h"
#include "game/save/FaceCustomization.h"
#include "game/save/PlayDate.h"
#include "game/save/Present.h"
#include "game/ui/UIManager.h"

namespace quorvel::test {
namespace {

// A VFS over the default one that counts the calls that change a file (writes, truncations, syncs) and,
// at the chosen one, kills the process before it happens or fails it and every later one.
struct Boundaries {
    enum class Mode { Count, Kill, Fail };
    static inline Mode mode = Mode::Count;
    static inline int stopAt = 0;
    static inline int seen = 0;
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs shim{};
    static inline sqlite3_io_methods io{};

    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // True when this call must fail.
    static bool Hit() {
        ++seen;
        if (mode == Mode::Count || seen < stopAt) return false;
        if (mode == Mode::Kill) raise(SIGKILL);
        return true;
    }

    // The store must be opened after this for its file to go through the counting layer.
    static void Install(Mode m, int at) {
        if (!real) {
            real = sqlite3_vfs_find(nullptr);
            shim = *real;
            shim.zName = "boundaries";
            shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
            shim.xOpen = Open;
            sqlite3_vfs_register(&shim, 1);
        }
        mode = m;
        stopAt = at;
        seen = 0;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        const int rc = real->xOpen(real, name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? &Methods(f->real->pMethods) : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& Methods(const sqlite3_io_methods* r) {
        static const sqlite3_io_methods* realIo = r;
        io.iVersion = realIo->iVersion;
        io.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
        io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Hit() ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return Hit() ? SQLITE_IOERR_TRUNCATE : Real(f)->pMethods->xTruncate(Real(f), s);
        };
        io.xSync = [](sqlite3_file* f, int flags) {
            return Hit() ? SQLITE_IOERR_FSYNC : Real(f)->pMethods->xSync(Real(f), flags);
        };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); };
        io.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        io.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
        io.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
        io.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
        io.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
            return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
        };
        io.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
        io.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        io.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        io.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); };
        io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
        return io;
    }
};

// The completions killed or failed: one that counts towards the reward streak, and a first completion of a
// fifth level that pays the milestone coins; each with everything it stores.
struct KilledRun {
    const char* name;
    int index;
    std::string score, coins, streak;
};
const KilledRun kRuns[] = {
    {"streak", 1, R"({"levelIndex":1,"movesTaken":9,"timeTaken":3.5,"levelPack":0})", "13", "1"},
    {"milestone", 4, R"({"levelIndex":4,"movesTaken":9,"timeTaken":3.5,"levelPack":0})", "23", "-"},
};

class KillCompletion : public Completion {
protected:
    void TearDown() override {
        Boundaries::Install(Boundaries::Mode::Count, 0);
        Completion::TearDown();
    }
    // The store as it is before the completion: the first-run gift paid, one other level done.
    void Prepare() {
        SaveManager::Instance().LoadScoresIntoManager();
        Stored(LevelPack::Easy, 0, 11, 4.f);
        engine::ResetRun();  // the next run reads the store again
    }
    // Opens the store in the folder (on the plain VFS) and sorts what it holds into "before" or "after".
    std::string Verdict(const std::string& folderPath, const KilledRun& run) {
        platform::SqliteStore after(folderPath);
        if (!after.IsOpen() || !after.MovedAsidePath().empty()) return "store lost";
        const auto read = [&](const std::string& key) {
            const auto v = after.Get(cipher.Encipher(key));
            return v ? cipher.Decipher(*v).value_or("?") : std::string("-");
        };
        const std::string score = read(Key(LevelPack::Easy, run.index)), coins = read("Coins"),
                          ads = read("LevelsSinceLastAd"), time = read("GameTimeSinceLastAd"),
                          streak = read("LevelsSinceReward");
        if (score == "-" && coins == "10" && ads == "-" && time == "-" && streak == "-") return "before";
        if (score == run.score && coins == run.coins && ads == "1" && time == "3.5" && streak == run.streak)
            return "after";
        return "half: score " + score + ", coins " + coins + ", ads " + ads + ", time " + time + ", streak " + streak;
    }
};

// A new run on that store, as a start in its folder begins one.
void RunOn(engine::IKeyValueStore& store) {
    engine::Prefs::SetStore(&store);
    engine::ResetRun();
}

void CopyFolder(const std::string& from, const std::string& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Copies the seed folder to work and runs the step in a child process on a store there, killed at the
// given store write; only writes after `ready` count. The child's wait status, or -1 when fork failed.
int RunKilledAt(const std::string& seed, const std::string& work, int boundary, const std::function<void()>& ready,
                const std::function<void()>& step) {
    CopyFolder(seed, work);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        engine::Log::SetEcho(false);
        Boundaries::Install(Boundaries::Mode::Count, 0);
        platform::SqliteStore childStore(work);
        RunOn(childStore);
        if (ready) ready();
        Boundaries::Install(Boundaries::Mode::Kill, boundary);
        step();
        _exit(Boundaries::seen);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(KillCompletion, KilledAtEveryWriteTheCompletionIsWholeOrAbsent) {
    Prepare();
    store.reset();  // the store file closed as a finished run leaves it
    engine::Prefs::SetStore(nullptr);
    const std::string seed = folder.File("seed"), work = folder.File("work");
    std::filesystem::create_directory(seed);
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        if (e.is_regular_file()) std::filesystem::copy(e.path(), seed);

    for (const KilledRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        int before = 0, after = 0, boundary = 1;
        for (;; ++boundary) {
            // Only the completion's own writes count. The completion and its panel up to the reward; a kill
            // after this point finds it all stored.
            const int status = RunKilledAt(seed, work, boundary, nullptr,
                                           [&] { Complete(LevelPack::Easy, run.index, 9, 3.5f).RewardPlayerAds(run.index); });
            ASSERT_NE(status, -1) << "fork failed";
            const std::string verdict = Verdict(work, run);
            ASSERT_TRUE(verdict == "before" || verdict == "after") << "killed at write " << boundary << ": " << verdict;
            (verdict == "before" ? before : after)++;
            if (WIFEXITED(status)) {
                // Every boundary passed: the completion ran to its end without being killed.
                EXPECT_EQ(verdict, "after");
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_LT(boundary, 200) << "the completion never ends";
        }
        RecordProperty(std::string("boundaries_") + run.name, boundary - 1);
        std::printf("%s: killed at each of %d write boundaries: %d times nothing stored, %d times all of it\n",
                    run.name, boundary - 1, before, after - 1);
        EXPECT_GT(before, 0);
    }
}

TEST_F(KillCompletion, FailedAtEveryWriteTheCompletionIsAbsentAndTheNextOneIsStored) {
    Prepare();
    for (const KilledRun& run : kRuns) {
        SCOPED_TRACE(run.name);
        Boundaries::Install(Boundaries::Mode::Count, 0);
        int boundary = 1;
        for (;; ++boundary) {
            const std::string work = folder.File(std::string("work_") + run.name + std::to_string(boundary));
            std::filesystem::create_directory(work);
            {
                platform::SqliteStore seedStore(work);
                RunOn(seedStore);
                SaveManager::Instance().LoadScoresIntoManager();
                engine::Prefs::SetStore(store.get());
            }
            platform::SqliteStore workStore(work);
            RunOn(workStore);
            SaveManager::Instance().LoadScoresIntoManager();
            Boundaries::Install(Boundaries::Mode::Fail, boundary);
            LevelCompleteHandler& handler = Complete(LevelPack::Easy, run.index, 9, 3.5f);
            handler.RewardPlayerAds(run.index);
            const int seen = Boundaries::seen;
            Boundaries::Install(Boundaries::Mode::Count, 0);
            if (seen < boundary) {
                EXPECT_FALSE(handler.StoreFailed);
                break;  // no write failed: the last boundary is behind
            }
            EXPECT_TRUE(handler.StoreFailed) << "write " << boundary;
            EXPECT_EQ(SaveManager::Instance().NLevelsCompleted(LevelPack::Easy), 0) << "write " << boundary;
            EXPECT_EQ(Verdict(work, run), "before") << "write " << boundary;
            // The disk has room again: the same store takes the next completion whole.
            LevelCompleteHandler& next = Complete(LevelPack::Easy, run.index, 9, 3.5f);
            EXPECT_FALSE(next.StoreFailed) << "write " << boundary;
            next.RewardPlayerAds(run.index);
            EXPECT_EQ(Verdict(work, run), "after") << "write " << boundary;
            RunOn(*store);
            ASSERT_LT(boundary, 200);
        }
        std::printf("%s: failed at each of %d write boundaries: never half stored\n", run.name, boundary - 1);
        EXPECT_GT(boundary, 1);
    }
}

// The coin changes of the shops and the present, each as a player makes it, with every stored entry it
// changes as it is before and after.
struct KilledPurchase {
    const char* name;
    std::function<void(engine::Scene&)> buy;
    std::vector<std::array<std::string, 3>> entries;  // key, before, after
};

std::vector<KilledPurchase> Purchases() {
    const auto bonus = [](int i) { return LevelNameData::Instance().GetLevelPack(LevelPack::Bonus).KeyAt(i) + "p"; };
    return {
        {"bonus level",
         [](engine::Scene& scene) {
             LevelManager::Instance().Pack = LevelPack::Bonus;
             auto* ui = scene.CreateObject("ui")->AddComponent<UIManager>();
             ui->LevelBeingPurchasedIndex = 1;
             ui->PurchaseLevel();
         },
         {{"Coins", "45", "40"}, {bonus(1), "-", "1"}}},
        {"bonus page", [](engine::Scene&) { SaveManager::Instance().PurchaseBonusPage({0, 2}); },
         {{"Coins", "45", "35"}, {bonus(0), "-", "1"}, {bonus(2), "-", "1"}}},
        {"face",
         [](engine::Scene& scene) {
             auto* shop = scene.CreateObject("shop")->AddComponent<FaceCustomization>();
             shop->currentFace = 4;
             shop->ShiftRight();  // face 5, 30 coins
             shop->ButtonPress();
             shop->PurchaseFace();
         },
         {{"Coins", "45", "15"}, {"face5", "-", "1"}, {"Face", "-", "5"}}},
        {"daily present",
         [](engine::Scene& scene) { scene.CreateObject("present")->AddComponent<Present>()->OnPointerDown(); },
         {{"Coins", "45", "55"}, {"PlayDate", "-", PlayDate::Format(PlayDate::Now())}}},
    };
}

TEST_F(KillCompletion, KilledAtEveryWriteAPurchaseOrThePresentIsWholeOrAbsent) {
    PlayDate::SetClock([] { return std::chrono::system_clock::from_time_t(1772366400); });
    SaveManager::Instance().LoadScoresIntoManager();
    EncryptedPrefs::SetInt("Coins", 45);
    engine::ResetRun();
    store.reset();
    engine::Prefs::SetStore(nullptr);
    const std::string seed = folder.File("seed"), work = folder.File("work");
    std::filesystem::create_directory(seed);
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        if (e.is_regular_file()) std::filesystem::copy(e.path(), seed);

    for (const KilledPurchase& purchase : Purchases()) {
        SCOPED_TRACE(purchase.name);
        const auto verdict = [&] {
            platform::SqliteStore after(work);
            if (!after.IsOpen() || !after.MovedAsidePath().empty()) return std::string("store lost");
            bool before = true, whole = true;
            std::string seen;
            for (const auto& [key, was, becomes] : purchase.entries) {
                const auto v = after.Get(cipher.Encipher(key));
                const std::string text = v ? cipher.Decipher(*v).value_or("?") : "-";
                before = before && text == was;
                whole = whole && text == becomes;
                seen += " " + key + "=" + text;
            }
            return before ? std::string("before") : whole ? std::string("after") : "half:" + seen;
        };
        int before = 0, boundary = 1;
        for (;; ++boundary) {
            const int status = RunKilledAt(
                seed, work, boundary, [] { SaveManager::Instance().LoadScoresIntoManager(); },
                [&] {
                    engine::Scene scene{"Shop"};
                    purchase.buy(scene);
                });
            ASSERT_NE(status, -1) << "fork failed";
            const std::string seen = verdict();
            ASSERT_TRUE(seen == "before" || seen == "after") << "killed at write " << boundary << ": " << seen;
            before += seen == "before";
            if (WIFEXITED(status)) {
                EXPECT_EQ(seen, "after");
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            ASSERT_LT(boundary, 200) << "the purchase never ends";
        }
        std::printf("%s: killed at each of %d write boundaries: never half stored\n", purchase.name, boundary - 1);
        EXPECT_GT(before, 0);
    }
    PlayDate::SetClock(nullptr);
}

}  // namespace
}  // namespace quorvel::test
