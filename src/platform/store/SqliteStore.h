// The persistent key-value store: one SQLite file "store.db" in the data folder, WAL, every write durable.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::platform {

class SqliteStore final : public engine::IKeyValueStore {
public:
    static constexpr const char* FileName = "store.db";

    // Why the store did not open.
    enum class Problem { None, Locked, ReadOnly, Full, Unreadable, Other };

    // Opens (or creates) folder/store.db. A file that is not a usable database, or a database that is not
    // ours (no prefs table of our form), is moved aside as store.db.corrupt-<timestamp> and an empty store
    // takes its place. The folder is created if missing.
    explicit SqliteStore(const std::string& folder);
    // Opens an existing folder/store.db for reading only, for inspection: nothing in the folder is created,
    // moved or written. A broken or foreign file leaves the store closed with Problem() Unreadable.
    struct ReadOnly {};
    SqliteStore(const std::string& folder, ReadOnly);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // False when the file could not be opened (locked, unwritable folder...); every call then fails.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a broken file was moved at start-up, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }
    // When not open: why, and the database's own words.
    Problem OpenProblem() const { return problem_; }
    const std::string& OpenError() const { return openError_; }

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;
    std::vector<std::pair<std::string, std::string>> All() override;
    bool Apply(const std::vector<engine::StoreChange>& changes) override;
    std::vector<std::optional<std::string>> GetMany(const std::vector<std::string>& keys) override;
    void VisitMany(const std::vector<std::string>& keys,
                   const std::function<void(std::size_t, std::string_view)>& found) override;
    bool VisitAll(std::size_t most, const std::function<void(std::string_view, std::string_view)>& found) override;
    // Every write is already durable in the write-ahead log; this moves the log into store.db itself, so that
    // the file alone (a backup, a copy) holds everything.
    bool Flush() override;
    // The same for folder/store.db through a connection of its own, so that any thread may call it while the
    // game's thread uses its store (a phone's UI thread, as the app goes away).
    static bool FlushFolder(const std::string& folder);
    bool BeginBatch() override;
    void EndBatch() override;

private:
    enum class Verdict { Ours, Empty, NotOurs, Unknown };
    // What an existing file is, read without changing anything in the folder.
    Verdict Inspect(std::string* why);
    bool PlainFile();
    bool Refuse(Problem problem, const std::string& why);
    // Opens name (a path, or a file: URI when read-only); checked: the file's pages were just read whole.
    bool Open(bool readOnly, const std::string& name, std::string* error, bool checked = false);
    bool QuickCheck(std::string* error);
    bool CheckSchema(bool readOnly, std::string* error, bool* broken);
    Problem Classify(int rc) const;
    void Close();
    bool Exec(const char* sql, std::string* error, bool* broken = nullptr);
    void MoveAside();
    bool Failed(int rc, const char* what);

    std::string path_;
    std::string movedAside_;
    std::string openError_;
    Problem problem_ = Problem::None;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* scan_ = nullptr;  // every entry, in the table's own order
    std::map<std::size_t, sqlite3_stmt*> getMany_;  // by number of keys
    bool empty_ = false;  // opened for reading, without our table
    bool batch_ = false;
    bool brokenFile_ = false;  // the last open failed on a file that is not a usable store of ours
    std::unique_ptr<class StoreSnapshot> snapshot_;  // the private copy a read-only open reads, when it needs one  // a transaction opened by BeginBatch, committed by the next Apply
};

}  // namespace quorvel::platform
