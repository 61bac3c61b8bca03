// A real completion killed at every write the store makes (and, in process, failed there as on a full
// disk): afterwards the store holds the whole completion or none of it, and takes the next one.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "completion/CompletionFixture.h"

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
        SaveManager::Instance().Unload();
    }
    // Opens the store in the folder (on the plain VFS) and sorts what it holds into "before" or "after".
    std::string Verdict(const std::string& folderPath) {
        platform::SqliteStore after(folderPath);
        if (!after.IsOpen() || !after.MovedAsidePath().empty()) return "store lost";
        const auto read = [&](const char* key) {
            const auto v = after.Get(cipher.Encipher(key));
            return v ? cipher.Decipher(*v).value_or("?") : std::string("-");
        };
        const std::string score = read("Turns"), coins = read("Coins"), ads = read("LevelsSinceLastAd"),
                          time = read("GameTimeSinceLastAd");
        if (score == "-" && coins == "10" && ads == "-" && time == "-") return "before";
        if (score == R"({"levelIndex":1,"movesTaken":9,"timeTaken":3.5,"levelPack":0})" && coins == "13" && ads == "1" &&
            time == "3.5")
            return "after";
        return "half: score " + score + ", coins " + coins + ", ads " + ads + ", time " + time;
    }
};

void CopyFolder(const std::string& from, const std::string& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

TEST_F(KillCompletion, KilledAtEveryWriteTheCompletionIsWholeOrAbsent) {
    Prepare();
    store.reset();  // the store file closed as a finished run leaves it
    engine::Prefs::SetStore(nullptr);
    const std::string seed = folder.File("seed"), work = folder.File("work");
    std::filesystem::create_directory(seed);
    for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
        if (e.is_regular_file()) std::filesystem::copy(e.path(), seed);

    int before = 0, after = 0, boundary = 1;
    for (;; ++boundary) {
        CopyFolder(seed, work);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetEcho(false);
            Boundaries::Install(Boundaries::Mode::Count, 0);
            platform::SqliteStore childStore(work);
            engine::Prefs::SetStore(&childStore);
            SaveManager::Instance().Unload();
            Boundaries::Install(Boundaries::Mode::Kill, boundary);  // only the completion's own writes count
            Complete(LevelPack::Easy, 1, 9, 3.5f);
            _exit(Boundaries::seen);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const std::string verdict = Verdict(work);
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
    RecordProperty("boundaries", boundary - 1);
    std::printf("killed at each of %d write boundaries: %d times nothing stored, %d times all of it\n", boundary - 1,
                before, after - 1);
    EXPECT_GT(before, 0);
}

TEST_F(KillCompletion, FailedAtEveryWriteTheCompletionIsAbsentAndTheNextOneIsStored) {
    Prepare();
    Boundaries::Install(Boundaries::Mode::Count, 0);
    int boundary = 1;
    for (;; ++boundary) {
        const std::string work = folder.File("work" + std::to_string(boundary));
        std::filesystem::create_directory(work);
        {
            platform::SqliteStore seedStore(work);
            engine::Prefs::SetStore(&seedStore);
            SaveManager::Instance().Unload();
            SaveManager::Instance().LoadScoresIntoManager();
            engine::Prefs::SetStore(store.get());
        }
        platform::SqliteStore workStore(work);
        engine::Prefs::SetStore(&workStore);
        SaveManager::Instance().Unload();
        SaveManager::Instance().LoadScoresIntoManager();
        Boundaries::Install(Boundaries::Mode::Fail, boundary);
        LevelCompleteHandler& handler = Complete(LevelPack::Easy, 1, 9, 3.5f);
        const int seen = Boundaries::seen;
        Boundaries::Install(Boundaries::Mode::Count, 0);
        if (seen < boundary) {
            EXPECT_FALSE(handler.StoreFailed);
            break;  // no write failed: the last boundary is behind
        }
        EXPECT_TRUE(handler.StoreFailed) << "write " << boundary;
        EXPECT_EQ(SaveManager::Instance().NLevelsCompleted(LevelPack::Easy), 0) << "write " << boundary;
        EXPECT_EQ(Verdict(work), "before") << "write " << boundary;
        // The disk has room again: the same store takes the next completion whole.
        EXPECT_FALSE(Complete(LevelPack::Easy, 1, 9, 3.5f).StoreFailed) << "write " << boundary;
        EXPECT_EQ(Verdict(work), "after") << "write " << boundary;
        engine::Prefs::SetStore(store.get());
        SaveManager::Instance().Unload();
        ASSERT_LT(boundary, 200);
    }
    std::printf("failed at each of %d write boundaries: never half stored\n", boundary - 1);
    EXPECT_GT(boundary, 1);
}

}  // namespace
}  // namespace quorvel::test
