// The key-value store contract on both stores, and the SQLite file's behaviour on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "engine/Log.h"
#include "platform/store/SqliteStore.h"

namespace fs = std::filesystem;
using quorvel::engine::IKeyValueStore;
using quorvel::engine::Log;
using quorvel::engine::MemoryKeyValueStore;
using quorvel::platform::SqliteStore;
using quorvel::test::TempFolder;

namespace {

class StoreContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            store = std::make_unique<SqliteStore>(folder.Path());
        else
            store = std::make_unique<MemoryKeyValueStore>();
    }
    TempFolder folder;
    std::unique_ptr<IKeyValueStore> store;
};

TEST_P(StoreContract, SetGetReplaceRemoveList) {
    EXPECT_FALSE(store->Get("Coins").has_value());
    EXPECT_TRUE(store->Set("Coins", "10"));
    EXPECT_TRUE(store->Set("Coins", "12"));
    EXPECT_TRUE(store->Set("b", ""));
    EXPECT_EQ(store->Get("Coins"), std::optional<std::string>("12"));
    EXPECT_EQ(store->Get("b"), std::optional<std::string>(""));
    EXPECT_TRUE(store->Remove("Coins"));
    EXPECT_TRUE(store->Remove("never there"));
    EXPECT_FALSE(store->Get("Coins").has_value());
    EXPECT_TRUE(store->SetMany({{"z", "1"}, {"a", "2"}}));
    const std::vector<std::pair<std::string, std::string>> all{{"a", "2"}, {"b", ""}, {"z", "1"}};
    EXPECT_EQ(store->All(), all);
}

TEST_P(StoreContract, TextIsStoredLiterally) {
    // Keys and values come from level files and feeds: quotes and SQL must stay data.
    const std::string nasty = "x'); DROP TABLE prefs; --\"\xC3\xA9";
    ASSERT_TRUE(store->Set(nasty, nasty));
    ASSERT_TRUE(store->Set("other", "1"));
    EXPECT_EQ(store->Get(nasty), std::optional<std::string>(nasty));
    EXPECT_EQ(store->All().size(), 2u);
}

TEST_P(StoreContract, ManyAtOnce) {
    // Removals and writes of one batch, in order; reads of many keys, with absent and repeated ones, across
    // more keys than one statement binds.
    ASSERT_TRUE(store->Apply({{"a", "1"}, {"b", "2"}, {"a", std::nullopt}, {"c", "3"}}));
    EXPECT_FALSE(store->Get("a").has_value());
    std::vector<std::string> keys;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 1200; ++i) {
        keys.push_back("k" + std::to_string(i));
        if (i % 3 == 0) rows.emplace_back(keys.back(), std::to_string(i));
    }
    ASSERT_TRUE(store->SetMany(rows));
    keys.push_back("c");
    keys.push_back("k3");
    keys.push_back("a");
    const auto values = store->GetMany(keys);
    ASSERT_EQ(values.size(), keys.size());
    for (int i = 0; i < 1200; ++i)
        EXPECT_EQ(values[i], i % 3 == 0 ? std::optional<std::string>(std::to_string(i)) : std::nullopt) << i;
    EXPECT_EQ(values[1200], std::optional<std::string>("3"));
    EXPECT_EQ(values[1201], std::optional<std::string>("3"));
    EXPECT_FALSE(values[1202].has_value());
    EXPECT_TRUE(store->GetMany({}).empty());
}

TEST_P(StoreContract, AFewKeysOfABigStore) {
    // Far fewer keys than entries, so that they are looked up rather than met on a walk over the table;
    // one of them is asked twice, one is absent, and the first and last entries written are among them.
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 3000; ++i) rows.emplace_back("k" + std::to_string(i), "v" + std::to_string(i));
    ASSERT_TRUE(store->SetMany(rows));
    const std::vector<std::string> keys{"k2999", "k17", "absent", "k0", "k17"};
    const auto values = store->GetMany(keys);
    const std::vector<std::optional<std::string>> expected{"v2999", "v17", std::nullopt, "v0", "v17"};
    EXPECT_EQ(values, expected);
    std::vector<int> calls(keys.size());
    store->VisitMany(keys, [&](std::size_t i, std::string_view value) {
        ++calls[i];
        EXPECT_EQ(std::optional<std::string>(value), expected[i]) << i;
    });
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 0, 1, 1}));
    // Enough keys to start a walk over the table, which stops when it is much bigger than them.
    std::vector<std::string> many{"k2999", "absent"};
    for (int i = 0; i < 40; ++i) many.push_back("k" + std::to_string(i * 70));
    many.push_back("k0");
    const auto got = store->GetMany(many);
    ASSERT_EQ(got.size(), many.size());
    EXPECT_EQ(got[0], std::optional<std::string>("v2999"));
    EXPECT_FALSE(got[1].has_value());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(got[2 + i], std::optional<std::string>("v" + std::to_string(i * 70))) << i;
    EXPECT_EQ(got.back(), std::optional<std::string>("v0"));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteStore, KeepsEntriesAcrossReopenInWalMode) {
    TempFolder folder;
    {
        SqliteStore store(folder.Path());
        ASSERT_TRUE(store.IsOpen());
        store.Set("Coins", "42");
    }
    SqliteStore again(folder.Path());
    EXPECT_EQ(again.Get("Coins"), std::optional<std::string>("42"));
    EXPECT_TRUE(fs::exists(folder.File("store.db")));
    EXPECT_TRUE(again.MovedAsidePath().empty());
}

TEST(SqliteStore, CreatesMissingFolder) {
    TempFolder folder;
    SqliteStore store(folder.File("a/b"));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.Set("k", "v"));
}

std::vector<fs::path> MovedAside(const TempFolder& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        const std::string name = e.path().filename().string();
        const bool side = name.size() > 4 && (name.compare(name.size() - 4, 4, "-wal") == 0 || name.compare(name.size() - 4, 4, "-shm") == 0);
        if (name.rfind("store.db.corrupt-", 0) == 0 && !side) out.push_back(e.path());  // its log files go with it
    }
    return out;
}

TEST(SqliteStore, FileThatIsNotADatabaseIsMovedAside) {
    TempFolder folder;
    {
        std::ofstream junk(folder.File("store.db"), std::ios::binary);
        junk << std::string(5000, 'x') << "this is not a database";
    }
    Log::Clear();
    SqliteStore store(folder.Path());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.Get("Coins").has_value());
    EXPECT_TRUE(store.Set("Coins", "1"));
    const auto aside = MovedAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].string(), store.MovedAsidePath());
    EXPECT_EQ(fs::file_size(aside[0]), 5022u);  // kept whole, for whoever wants to look at it
    EXPECT_TRUE(Log::Contains("moved aside"));
}

TEST(SqliteStore, DamagedDatabaseIsMovedAside) {
    TempFolder folder;
    {
        SqliteStore store(folder.Path());
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < 400; ++i) rows.emplace_back("key" + std::to_string(i), std::string(200, 'v'));
        ASSERT_TRUE(store.SetMany(rows));
    }
    {
        // Scribble over the middle pages, keeping the header so that it still looks like SQLite.
        std::fstream file(folder.File("store.db"), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096 * 2);
        const std::string garbage(4096 * 4, '\x5a');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    SqliteStore store(folder.Path());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(MovedAside(folder).size(), 1u);
    EXPECT_TRUE(store.Set("Coins", "1"));
}

// A child writes numbered entries as fast as it can, telling the parent after each Set returns. After a
// SIGKILL at an arbitrary moment the store must open cleanly and hold every reported write. Three rounds on
// the same file, killed after different numbers of writes, so the kill lands at different points.
TEST(SqliteStore, SurvivesKillDuringWrites) {
    TempFolder folder;
    int first = 0;
    for (const int killAfter : {20, 300, 1500}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SqliteStore store(folder.Path());
            for (int i = first;; ++i) {
                if (!store.Set("k" + std::to_string(i), std::to_string(i) + std::string(100, '.'))) _exit(3);
                if (i % 10 == 0) store.SetMany({{"r" + std::to_string(i), "a"}, {"r" + std::to_string(i + 1), "b"}});
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
        }
        close(fds[1]);
        int last = first - 1, value = 0;
        while (last < first + killAfter && read(fds[0], &value, sizeof value) == sizeof value) last = value;
        kill(child, SIGKILL);
        while (read(fds[0], &value, sizeof value) == sizeof value) last = value;  // reports sent before the kill
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        SqliteStore store(folder.Path());
        ASSERT_TRUE(store.IsOpen());
        ASSERT_TRUE(store.MovedAsidePath().empty());
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(store.Get("k" + std::to_string(i)), std::optional<std::string>(std::to_string(i) + std::string(100, '.'))) << i;
        // At most the write under way is missing; nothing is half-written; a transaction is whole or absent.
        int present = 0;
        for (const auto& [key, value] : store.All()) {
            if (key[0] == 'k') {
                ++present;
                EXPECT_EQ(value, key.substr(1) + std::string(100, '.'));
            } else if (key[0] == 'r' && std::stoi(key.substr(1)) % 10 == 0) {
                EXPECT_EQ(store.Get("r" + std::to_string(std::stoi(key.substr(1)) + 1)), std::optional<std::string>("b"));
            }
        }
        EXPECT_GE(present, last + 1);
        EXPECT_LE(present, last + 2);
        first = present;
    }
}

// Runs SQL on the store's file through a connection of its own, as another program would.
void Sql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string why = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
}

TEST(SqliteStore, ABatchThatFailsPartWayLeavesNothingAndLaterWritesStay) {
    TempFolder folder;
    {
        SqliteStore store(folder.Path());
        ASSERT_TRUE(store.Set("before", "0"));
    }
    // The second row of the batch is refused by the database itself, after the first was written.
    Sql(folder.File("store.db"),
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'boom' BEGIN SELECT RAISE(ABORT, 'no'); END");
    {
        SqliteStore store(folder.Path());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.Apply({{"a", "1"}, {"before", std::nullopt}, {"boom", "x"}, {"c", "3"}}));
        EXPECT_FALSE(store.Get("a").has_value());
        EXPECT_EQ(store.Get("before"), std::optional<std::string>("0"));
        EXPECT_TRUE(store.Set("later", "1"));
        EXPECT_TRUE(store.SetMany({{"e", "5"}, {"f", "6"}}));
    }
    SqliteStore again(folder.Path());
    const std::vector<std::pair<std::string, std::string>> kept{{"before", "0"}, {"e", "5"}, {"f", "6"}, {"later", "1"}};
    EXPECT_EQ(again.All(), kept);
}

std::map<std::string, std::string> Snapshot(const TempFolder& folder);

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Checked before anything writes to it: another program's database, with or without a log beside it, is
// set aside byte for byte as it was (its log and index files with it), and a store of our own takes its place.
TEST(SqliteStore, DatabaseOfAnotherProgramIsSetAsideWithItsBytes) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"other tables and no prefs", "CREATE TABLE contacts(name TEXT, phone TEXT); INSERT INTO contacts VALUES('a', '1')"},
        {"prefs with other columns", "CREATE TABLE prefs(name TEXT, data BLOB, extra INT)"},
        {"prefs without a primary key", "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL)"},
        {"a view named prefs", "CREATE TABLE t(key TEXT, value TEXT); CREATE VIEW prefs AS SELECT * FROM t"},
        {"an index named prefs", "CREATE TABLE t(k TEXT); CREATE INDEX prefs ON t(k)"},
    };
    for (const bool withLog : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withLog ? ", with its log beside it" : ""));
            TempFolder folder;
            const std::string file = folder.File("store.db");
            if (!withLog) {
                Sql(file, std::string(c.sql) + "; PRAGMA journal_mode=DELETE");
            } else {
                // A program killed while its log held the last write: the log is part of the database.
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
                ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
                const std::string wal = Bytes(file + "-wal"), main = Bytes(file), shm = Bytes(file + "-shm");
                sqlite3_close(db);  // checkpoints; put the files back as the kill left them
                std::ofstream(file, std::ios::binary | std::ios::trunc) << main;
                std::ofstream(file + "-wal", std::ios::binary) << wal;
                std::ofstream(file + "-shm", std::ios::binary) << shm;
            }
            const auto before = Snapshot(folder);
            SqliteStore store(folder.Path());
            ASSERT_TRUE(store.IsOpen());
            EXPECT_TRUE(store.Set("Coins", "1"));
            EXPECT_EQ(store.Get("Coins"), std::optional<std::string>("1"));
            const auto aside = MovedAside(folder);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Bytes(aside[0]), before.at("store.db")) << "the database was changed before it was set aside";
            for (const char* side : {"-wal", "-shm"}) {
                if (!before.count(std::string("store.db") + side)) continue;
                EXPECT_EQ(Bytes(aside[0].string() + side), before.at(std::string("store.db") + side)) << side;
            }
        }
    }
}

// A store.db that is a link would put the store wherever it points: refused, and the link left alone,
// by the game and the read-only tools alike.
TEST(SqliteStore, AStoreThatIsALinkIsRefused) {
    TempFolder folder, elsewhere;
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a store");
        fs::remove(folder.File("store.db"));
        if (!dangling) {
            SqliteStore real(elsewhere.Path());
            ASSERT_TRUE(real.Set("Coins", "5"));
        }
        fs::create_symlink(elsewhere.File(dangling ? "nothing.db" : "store.db"), folder.File("store.db"));
        {
            SqliteStore store(folder.Path());
            EXPECT_FALSE(store.IsOpen());
            EXPECT_NE(store.OpenError().find("link"), std::string::npos) << store.OpenError();
            SqliteStore reading(folder.Path(), SqliteStore::ReadOnly{});
            EXPECT_FALSE(reading.IsOpen());
        }
        EXPECT_TRUE(fs::is_symlink(folder.File("store.db")));
        EXPECT_FALSE(fs::exists(elsewhere.File("nothing.db")));
    }
}

// Every file of a folder with its size and contents, to see that nothing was created, moved or written.
std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder.Path())) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

TEST(SqliteStore, ReadOnlyOpenChangesNothingInTheFolder) {
    TempFolder folder;
    {
        SqliteStore store(folder.Path());
        ASSERT_TRUE(store.Set("Coins", "42"));
    }
    auto before = Snapshot(folder);
    {
        SqliteStore store(folder.Path(), SqliteStore::ReadOnly{});
        ASSERT_TRUE(store.IsOpen()) << store.OpenError();
        EXPECT_EQ(store.Get("Coins"), std::optional<std::string>("42"));
        EXPECT_EQ(store.All().size(), 1u);
        EXPECT_FALSE(store.Set("Coins", "0"));
    }
    EXPECT_EQ(Snapshot(folder), before);

    // After a killed run, with a log (and no index file) beside it: read through a private copy, and no
    // file is made in the folder.
    {
        TempFolder killed;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(killed.File("store.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); INSERT INTO prefs VALUES('Coins', '7')", nullptr, nullptr, nullptr);
        const std::string wal = Bytes(killed.File("store.db-wal")), main = Bytes(killed.File("store.db"));
        sqlite3_close(db);
        fs::remove(killed.File("store.db-shm"));
        std::ofstream(killed.File("store.db"), std::ios::binary | std::ios::trunc) << main;
        std::ofstream(killed.File("store.db-wal"), std::ios::binary) << wal;
        const auto was = Snapshot(killed);
        {
            SqliteStore store(killed.Path(), SqliteStore::ReadOnly{});
            ASSERT_TRUE(store.IsOpen()) << store.OpenError();
            EXPECT_EQ(store.Get("Coins"), std::optional<std::string>("7"));
        }
        EXPECT_EQ(Snapshot(killed), was);
    }

    // A damaged file and a foreign one stay exactly where and as they are.
    for (const std::string& junk : {std::string(), std::string(5000, 'x')}) {
        if (junk.empty())
            Sql(folder.File("store.db"), "DROP TABLE prefs; CREATE TABLE prefs(a, b, c); PRAGMA journal_mode=DELETE");
        else
            std::ofstream(folder.File("store.db"), std::ios::binary) << junk;
        before = Snapshot(folder);
        SqliteStore store(folder.Path(), SqliteStore::ReadOnly{});
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.OpenProblem(), SqliteStore::Problem::Unreadable) << store.OpenError();
        EXPECT_EQ(Snapshot(folder), before);
    }
}

}  // namespace
