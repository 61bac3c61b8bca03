// The persistent key-value store: one SQLite file "store.db" in the data folder, WAL, every write durable.
#pragma once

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

    // Opens (or creates) folder/store.db. A file that is not a usable database is moved aside as
    // store.db.corrupt-<timestamp> and an empty store takes its place. The folder is created if missing.
    explicit SqliteStore(const std::string& folder);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // False when the file could not be opened (locked, unwritable folder...); every call then fails.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a broken file was moved at start-up, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;
    std::vector<std::pair<std::string, std::string>> All() override;
    bool SetMany(const std::vector<std::pair<std::string, std::string>>& entries) override;

private:
    bool Open(std::string* error, bool* broken);
    void Close();
    bool Exec(const char* sql, std::string* error, bool* broken = nullptr);
    void MoveAside();
    bool Failed(int rc, const char* what);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
};

}  // namespace quorvel::platform
