// SQLite behind the key-value store interface: bound parameters only, WAL with synchronous=FULL.
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace quorvel::platform {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Holds a prepared statement's bindings and step for one call, resetting it whatever happens.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void Bind(int i, std::string_view text) {
        sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(s_); }
    std::string Column(int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
    }

private:
    sqlite3_stmt* s_;
};

bool IsBrokenFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    path_ = (fs::path(folder) / FileName).string();
    std::string error;
    bool broken = false;
    if (Open(&error, &broken)) return;
    Close();
    if (!broken) {
        // Locked, unreadable or a full disk: the file may be fine, so it is left alone.
        Log::Error("The save store " + path_ + " cannot be opened (" + error + "); progress will not be kept this run");
        return;
    }
    // A file that is not a database, or a damaged one, would fail again on every run.
    Log::Error("The save store " + path_ + " cannot be read (" + error + "); it is moved aside and play starts afresh");
    MoveAside();
    if (!Open(&error, &broken)) {
        Log::Error("The save store " + path_ + " cannot be created (" + error + "); progress will not be kept");
        Close();
    }
}

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Exec(const char* sql, std::string* error, bool* broken) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (broken) *broken = IsBrokenFile(rc);
        *error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteStore::Open(std::string* error, bool* broken) {
    *broken = false;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL", error, broken) || !Exec("PRAGMA synchronous=FULL", error, broken) ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", error, broken))
        return false;

    // A damaged page often shows only when it is read, so read everything once now rather than mid-game.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        *broken = IsBrokenFile(rc);
        return false;
    }
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
        *broken = verdict != "ok";
        verdict = verdict.substr(0, verdict.find('\n', verdict.find('\n') + 1));  // the first finding is enough
    } else {
        verdict = sqlite3_errmsg(db_);
        *broken = IsBrokenFile(rc);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        *error = "integrity check: " + verdict;
        return false;
    }

    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
        *error = sqlite3_errmsg(db_);
        return false;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &get_) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &set_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &remove_) &&
           prepare("SELECT key, value FROM prefs ORDER BY key", &all_);
}

void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&get_, &set_, &remove_, &all_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::MoveAside() {
    std::error_code ec;
    movedAside_ = path_ + ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(movedAside_, ec); ++n) movedAside_ = path_ + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path_, movedAside_, ec);
    if (ec) {
        Log::Error("Could not move the broken save store aside: " + ec.message());
        fs::remove(path_, ec);
    } else {
        Log::Warning("The broken save store was kept as " + movedAside_);
    }
    // The journal files belong to the broken file; left beside a new one they would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, movedAside_ + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
}

bool SqliteStore::Failed(int rc, const char* what) {
    Log::Error(std::string("Save store ") + what + " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    return false;
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
    if (!db_) return std::nullopt;
    Use use(get_);
    use.Bind(1, key);
    const int rc = use.Step();
    if (rc == SQLITE_ROW) return use.Column(0);
    if (rc != SQLITE_DONE) Failed(rc, "read");
    return std::nullopt;
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    if (!db_) return false;
    Use use(set_);
    use.Bind(1, key);
    use.Bind(2, value);
    const int rc = use.Step();
    return rc == SQLITE_DONE || Failed(rc, "write");
}

bool SqliteStore::Remove(std::string_view key) {
    if (!db_) return false;
    Use use(remove_);
    use.Bind(1, key);
    const int rc = use.Step();
    return rc == SQLITE_DONE || Failed(rc, "delete");
}

std::vector<std::pair<std::string, std::string>> SqliteStore::All() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!db_) return out;
    Use use(all_);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) out.emplace_back(use.Column(0), use.Column(1));
    if (rc != SQLITE_DONE) Failed(rc, "listing");
    return out;
}

bool SqliteStore::SetMany(const std::vector<std::pair<std::string, std::string>>& entries) {
    if (!db_) return false;
    std::string error;
    if (!Exec("BEGIN IMMEDIATE", &error)) {
        Log::Error("Save store write failed: " + error);
        return false;
    }
    for (const auto& [key, value] : entries) {
        Use use(set_);
        use.Bind(1, key);
        use.Bind(2, value);
        const int rc = use.Step();
        if (rc != SQLITE_DONE) {
            Failed(rc, "write");
            Exec("ROLLBACK", &error);
            return false;
        }
    }
    if (!Exec("COMMIT", &error)) {
        Log::Error("Save store write failed: " + error);
        Exec("ROLLBACK", &error);
        return false;
    }
    return true;
}

}  // namespace quorvel::platform
