// SQLite behind the key-value store interface: bound parameters only, WAL with synchronous=FULL.
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/Log.h"

namespace quorvel::platform {

namespace fs = std::filesystem;
using engine::Log;

namespace {

// Holds a prepared statement's bindings and step for one call, resetting it whatever happens.
class Use {
public:
    // Borrows the statement and does not finalize it; Close does that. Two of these must not
    // overlap on one statement, since the end of the inner one would reset the outer one's walk.
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        // The reset ends the statement's run, and with it any read it holds open. It does not
        // clear the parameters, so they are cleared separately and no value carries over to the
        // next call.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's view need not
        // outlive this call. Parameter numbers start at 1, while the column numbers below start at
        // 0.
        sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(s_); }
    std::string Column(int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        // The length comes from SQLite rather than from a terminator, so text with embedded zero
        // bytes is returned whole. NULL becomes an empty string.
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
    }

private:
    sqlite3_stmt* s_;
};

// Extended result codes keep the primary code in their low byte. SQLITE_CORRUPT_INDEX, 779 or
// 0x30B, masks to 11, which is SQLITE_CORRUPT.
bool IsBrokenFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file name as the path of a file: URI (percent-escaping what a URI would read otherwise).
std::string UriPath(const std::string& path) {
    std::string out;
    // Bytes are taken as unsigned because isalnum is undefined for negative values. A folder named
    // "a b?" becomes "a%20b%3F"; left as it is, the question mark would start the URI's
    // parameters.
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

bool HasLog(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
}

}  // namespace

// A private copy of the store file and its write-ahead log, for reading what they hold without SQLite
// making or changing anything beside the original (a read-only connection still makes a -shm file, and
// that file takes the database file's permissions). Removed with the object.
class StoreSnapshot {
public:
    explicit StoreSnapshot(const std::string& path) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "quorvel-store-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return;
        folder_ = pattern;
        const std::string copy = (fs::path(folder_) / "store.db").string();
        if (!fs::copy_file(path, copy, ec) || !fs::copy_file(path + "-wal", copy + "-wal", ec)) return;
        path_ = copy;
    }
    ~StoreSnapshot() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    StoreSnapshot(const StoreSnapshot&) = delete;
    StoreSnapshot& operator=(const StoreSnapshot&) = delete;
    // Empty when the copy could not be made.
    const std::string& Path() const { return path_; }

private:
    std::string folder_, path_;
};

// The order of the tests decides. File damage comes first, whatever errno says; then errno catches
// causes that SQLite reports under a general code, such as a disk quota behind an I/O error.
SqliteStore::Problem SqliteStore::Classify(int rc) const {
    const int primary = rc & 0xff;
    const int err = db_ ? sqlite3_system_errno(db_) : 0;
    if (IsBrokenFile(rc)) return Problem::Unreadable;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return Problem::Locked;
    if (primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return Problem::Full;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || err == EROFS || err == EACCES || err == EPERM)
        return Problem::ReadOnly;
    if (primary == SQLITE_CANTOPEN) {
        // Usually a folder or file we may not write.
        const std::string folder = fs::path(path_).parent_path().string();
        // An empty parent path means the current folder. The file's own permission counts only if
        // the file exists, since one that is yet to be created needs just a writable folder.
        if (access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 || (access(path_.c_str(), F_OK) == 0 && access(path_.c_str(), W_OK) != 0))
            return Problem::ReadOnly;
    }
    return Problem::Other;
}

bool SqliteStore::Refuse(Problem problem, const std::string& why) {
    problem_ = problem;
    openError_ = why;
    return false;
}

// Nothing but a regular file (or nothing yet) at the store's name: a link would put the store wherever it
// points, outside the data folder.
bool SqliteStore::PlainFile() {
    struct stat st {};
    if (lstat(path_.c_str(), &st) != 0) return true;
    if (S_ISLNK(st.st_mode)) return Refuse(Problem::Other, "store.db is a symbolic link; it is left as it is");
    return true;
}

SqliteStore::Verdict SqliteStore::Inspect(std::string* why) {
    // Read where nothing changes: the file itself as it stands when it holds everything, else a copy of it
    // with its log. Whatever is found, the folder is as it was.
    std::optional<StoreSnapshot> snapshot;
    std::string uri = "file:" + UriPath(path_) + "?mode=ro&immutable=1";
    if (HasLog(path_)) {
        snapshot.emplace(path_);
        if (snapshot->Path().empty()) {
            *why = "cannot make a private copy of the store to read it";
            return Verdict::Unknown;
        }
        uri = "file:" + UriPath(snapshot->Path()) + "?mode=ro";
    }
    const bool ok = Open(true, uri, why);
    const Verdict verdict = ok ? (empty_ ? Verdict::Empty : Verdict::Ours) : brokenFile_ ? Verdict::NotOurs : Verdict::Unknown;
    Close();
    empty_ = false;
    return verdict;
}

SqliteStore::SqliteStore(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    path_ = (fs::path(folder) / FileName).string();
    std::string error;
    const auto cannotOpen = [&] {
        Close();
        if (problem_ == Problem::None) problem_ = Problem::Other;
        if (openError_.empty()) openError_ = error;
        Log::Error("The save store " + path_ + " cannot be opened (" + openError_ + "); progress will not be kept this run");
    };
    if (!PlainFile()) {
        cannotOpen();
        return;
    }

    bool checked = false;
    if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) > 0) {
        // A file we may not write is reported now, before a move that would fail or a journal file that would
        // take its permissions and keep it unwritable after it is made writable again.
        if (access(path_.c_str(), W_OK) != 0 || (fs::exists(path_ + "-wal", ec) && access((path_ + "-wal").c_str(), W_OK) != 0))
        {
            Refuse(Problem::ReadOnly, "store.db is read-only");
            cannotOpen();
            return;
        }
        // Checked before anything writes to it: a file that is not our store is set aside exactly as it was.
        switch (Inspect(&error)) {
            case Verdict::Ours: checked = true; break;
            case Verdict::Empty: break;
            case Verdict::NotOurs:
                Log::Error("The save store " + path_ + " cannot be read (" + error + "); it is moved aside and play starts afresh");
                MoveAside();
                break;
            case Verdict::Unknown:
                // Locked, unreadable or a full disk: the file may be fine, so it is left alone.
                cannotOpen();
                return;
        }
        problem_ = Problem::None;
        openError_.clear();
    }
    if (Open(false, path_, &error, checked)) return;
    if (!brokenFile_) {
        cannotOpen();
        return;
    }
    // Damage that shows only now (or a file that appeared meanwhile) would fail again on every run.
    Close();
    Log::Error("The save store " + path_ + " cannot be read (" + error + "); it is moved aside and play starts afresh");
    MoveAside();
    problem_ = Problem::None;
    if (!Open(false, path_, &error, false)) {
        openError_ = error;
        if (problem_ == Problem::None) problem_ = Problem::Other;
        Log::Error("The save store " + path_ + " cannot be created (" + error + "); progress will not be kept");
        Close();
    }
}

SqliteStore::SqliteStore(const std::string& folder, ReadOnly) {
    path_ = (fs::path(folder) / FileName).string();
    std::string error;
    std::error_code ec;
    if (!PlainFile()) return;
    if (!fs::is_regular_file(path_, ec)) {
        Refuse(Problem::Other, "no save store at " + path_);
        return;
    }
    // Without a log beside it the file holds everything and is read as it stands; with one, a private copy
    // of both is read, so that no lock or index file is made in the folder.
    std::string uri = "file:" + UriPath(path_) + "?mode=ro&immutable=1";
    if (HasLog(path_)) {
        snapshot_ = std::make_unique<StoreSnapshot>(path_);
        if (snapshot_->Path().empty()) {
            Refuse(Problem::Other, "cannot make a private copy of the store to read it");
            return;
        }
        uri = "file:" + UriPath(snapshot_->Path()) + "?mode=ro";
    }
    if (Open(true, uri, &error)) return;
    Close();
    openError_ = error;
    if (brokenFile_) problem_ = Problem::Unreadable;
    if (problem_ == Problem::None) problem_ = Problem::Other;
}

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Exec(const char* sql, std::string* error, bool* broken) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (broken) *broken = IsBrokenFile(rc);
        // The first cause is kept, so a later failure that follows from it does not replace it.
        // Callers with no use for broken, such as Apply, leave it null.
        if (problem_ == Problem::None) problem_ = Classify(rc);
        *error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteStore::CheckSchema(bool readOnly, std::string* error, bool* broken) {
    // Our table is exactly prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); anything else by that name
    // (a view, other columns, no key) belongs to someone else and would fail on the first write.
    sqlite3_stmt* q = nullptr;
    std::string type;
    if (sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'", -1, &q, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        *broken = IsBrokenFile(sqlite3_errcode(db_));
        return false;
    }
    int rc = sqlite3_step(q);
    if (rc == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db_);
        *broken = IsBrokenFile(rc);
        if (problem_ == Problem::None) problem_ = Classify(rc);
        return false;
    }
    if (type.empty()) {
        // A database with tables of its own and none of ours belongs to another program.
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1, &q, nullptr) ==
            SQLITE_OK) {
            const bool others = sqlite3_step(q) == SQLITE_ROW && sqlite3_column_int(q, 0) > 0;
            sqlite3_finalize(q);
            if (others) {
                *error = "not a quorvel save store: it holds other tables and no prefs table";
                *broken = true;
                return false;
            }
        }
        if (readOnly) {
            empty_ = true;  // a database without our table holds none of our entries
            return true;
        }
        return Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)", error, broken);
    }
    const auto foreign = [&](const std::string& why) {
        *error = "not a quorvel save store: " + why;
        *broken = true;
        return false;
    };
    if (type != "table") return foreign("\"prefs\" is a " + type);
    sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &q, nullptr);
    std::vector<std::string> columns;
    while (q && sqlite3_step(q) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        std::string colType = t ? t : "";
        for (char& c : colType) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        columns.push_back(name + " " + colType + (sqlite3_column_int(q, 3) ? " notnull" : "") +
                          (sqlite3_column_int(q, 5) ? " pk" : ""));
    }
    sqlite3_finalize(q);
    const std::vector<std::string> ours{"key TEXT pk", "value TEXT notnull"};
    if (columns != ours) return foreign("its prefs table has other columns");
    return true;
}

bool SqliteStore::QuickCheck(std::string* error) {
    bool* broken = &brokenFile_;
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        *broken = IsBrokenFile(rc);
        problem_ = Classify(rc);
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
        problem_ = Classify(rc);
    }
    sqlite3_finalize(check);
    if (verdict != "ok") {
        *error = "integrity check: " + verdict;
        return false;
    }
    return true;
}

bool SqliteStore::Open(bool readOnly, const std::string& name, std::string* error, bool checked) {
    bool* broken = &brokenFile_;
    *broken = false;
    empty_ = false;
    int flags = SQLITE_OPEN_NOMUTEX;
    if (readOnly)
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    else
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    const int openRc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (openRc != SQLITE_OK) {
        *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        problem_ = Classify(openRc);
        *broken = problem_ == Problem::Unreadable;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!readOnly && (!Exec("PRAGMA journal_mode=WAL", error, broken) || !Exec("PRAGMA synchronous=FULL", error, broken)))
        return false;
    if (!CheckSchema(readOnly, error, broken)) return false;

    // A damaged page often shows only when it is read, so read everything once now rather than mid-game
    // (unless the inspection before this open just did).
    if (!checked && !QuickCheck(error)) return false;
    if (empty_) return true;

    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) return true;
        *error = sqlite3_errmsg(db_);
        problem_ = Classify(sqlite3_errcode(db_));
        return false;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &get_) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &set_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &remove_) &&
           prepare("SELECT key, value FROM prefs ORDER BY key", &all_) &&
           prepare("SELECT key, value FROM prefs", &scan_);
}

void SqliteStore::Close() {
    EndBatch();
    for (sqlite3_stmt** s : {&get_, &set_, &remove_, &all_, &scan_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    for (auto& [count, stmt] : getMany_) sqlite3_finalize(stmt);
    getMany_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::MoveAside() {
    std::error_code ec;
    movedAside_ = path_ + ".corrupt-" + Timestamp();
    // Timestamps have a resolution of one second, so a second broken file within that second gets
    // "-2", the next "-3", and no earlier copy is overwritten.
    for (int n = 2; fs::exists(movedAside_, ec); ++n) movedAside_ = path_ + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(path_, movedAside_, ec);
    if (ec) {
        Log::Error("Could not move the broken save store aside: " + ec.message());
        // If the file stayed at path_, the constructor's second attempt would meet the same broken
        // file again.
        fs::remove(path_, ec);
    } else {
        Log::Warning("The broken save store was kept as " + movedAside_);
    }
    // The journal files belong to the broken file; left beside a new one they would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        if (!fs::exists(side, ec)) continue;
        // The suffix is put after the new name, so SQLite still finds the journal beside the kept
        // copy if someone opens it.
        fs::rename(side, movedAside_ + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
}

// Returns false in every case, so callers can end with "rc == SQLITE_DONE || Failed(...)". Call it
// before any other SQLite call on the connection, which could replace the message.
bool SqliteStore::Failed(int rc, const char* what) {
    Log::Error(std::string("Save store ") + what + " failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
    return false;
}

std::optional<std::string> SqliteStore::Get(std::string_view key) {
    if (!db_ || empty_) return std::nullopt;
    Use use(get_);
    use.Bind(1, key);
    const int rc = use.Step();
    // Column copies the text into the result before use goes out of scope and resets the
    // statement. A missing key and a failed read both give nullopt; only the failure is logged.
    if (rc == SQLITE_ROW) return use.Column(0);
    if (rc != SQLITE_DONE) Failed(rc, "read");
    return std::nullopt;
}

bool SqliteStore::Set(std::string_view key, std::string_view value) {
    if (!db_ || empty_) return false;
    Use use(set_);
    use.Bind(1, key);
    use.Bind(2, value);
    const int rc = use.Step();
    return rc == SQLITE_DONE || Failed(rc, "write");
}

bool SqliteStore::Remove(std::string_view key) {
    if (!db_ || empty_) return false;
    Use use(remove_);
    use.Bind(1, key);
    const int rc = use.Step();
    // Deleting a key that is not there also ends in SQLITE_DONE and so counts as success.
    return rc == SQLITE_DONE || Failed(rc, "delete");
}

bool SqliteStore::Flush() {
    if (!db_) return false;
    // Copies the journal into the main file and cuts it to zero length. Commits are already
    // durable without this, so a failure here, for instance because another connection is reading,
    // loses none of them.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return rc == SQLITE_OK || Failed(rc, "checkpoint");
}

bool SqliteStore::FlushFolder(const std::string& folder) {
    const std::string path = (fs::path(folder) / FileName).string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Short: the game's thread holds the file only for a write at a time.
    sqlite3_busy_timeout(db, 500);
    // A new connection opens the write-ahead log only when it first reads; a checkpoint before that does nothing.
    int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::All() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!db_ || empty_) return out;
    Use use(all_);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) out.emplace_back(use.Column(0), use.Column(1));
    // After an error the rows read so far are still returned, so the list can be incomplete.
    if (rc != SQLITE_DONE) Failed(rc, "listing");
    return out;
}

bool SqliteStore::BeginBatch() {
    if (!db_ || empty_ || batch_) return false;
    std::string error;
    if (!Exec("BEGIN IMMEDIATE", &error)) {
        Log::Error("Save store write failed: " + error);
        return false;
    }
    batch_ = true;
    return true;
}

void SqliteStore::EndBatch() {
    if (!batch_) return;
    batch_ = false;
    std::string error;
    if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK", &error);
}

bool SqliteStore::Apply(const std::vector<engine::StoreChange>& changes) {
    if (!db_ || empty_) return false;
    std::string error;
    const bool opened = batch_;
    batch_ = false;
    if (!opened && !Exec("BEGIN IMMEDIATE", &error)) {
        Log::Error("Save store write failed: " + error);
        return false;
    }
    const auto rollback = [&] {
        // Some failures end the transaction themselves; one left open would swallow every later write.
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", &error);
        return false;
    };
    for (const engine::StoreChange& c : changes) {
        Use use(c.value ? set_ : remove_);
        use.Bind(1, c.key);
        if (c.value) use.Bind(2, *c.value);
        const int rc = use.Step();
        if (rc != SQLITE_DONE) {
            Failed(rc, "write");
            return rollback();
        }
    }
    if (!Exec("COMMIT", &error)) {
        Log::Error("Save store write failed: " + error);
        return rollback();
    }
    return true;
}

std::vector<std::optional<std::string>> SqliteStore::GetMany(const std::vector<std::string>& keys) {
    std::vector<std::optional<std::string>> out(keys.size());
    // The view points into SQLite's memory and does not outlast the callback, so the value is
    // copied. Keys that are not found keep their initial nullopt.
    VisitMany(keys, [&](std::size_t i, std::string_view value) { out[i] = std::string(value); });
    return out;
}

namespace {

// The view is good only until the statement is stepped or reset. The text is fetched before its
// length, so the length is that of the UTF-8 form.
std::string_view Text(sqlite3_stmt* q, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
    return {p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(q, column))};
}

}  // namespace

bool SqliteStore::VisitAll(std::size_t most, const std::function<void(std::string_view, std::string_view)>& found) {
    if (!db_) return false;
    if (empty_) return true;
    Use scan(scan_);
    std::size_t rows = 0;
    int rc;
    while ((rc = scan.Step()) == SQLITE_ROW) {
        // The limit shows only once a further row turns up: with most = 2 and three rows, found
        // has run twice before false is returned. The callback must not start another read that
        // uses scan_, which would reset this walk.
        if (++rows > most) return false;
        found(Text(scan_, 0), Text(scan_, 1));
    }
    return rc == SQLITE_DONE || Failed(rc, "read");
}

void SqliteStore::VisitMany(const std::vector<std::string>& keys,
                            const std::function<void(std::size_t, std::string_view)>& found) {
    if (!db_ || empty_ || keys.empty()) return;
    engine::KeyPositions positions(keys);
    std::vector<bool> seen(keys.size());
    const auto deliver = [&](std::string_view key, std::string_view value, std::size_t from, std::size_t to) {
        // A key may be requested more than once, and each of its positions is served: for keys a,
        // b, a the row of a reports 0 and 2. seen keeps a position from being reported twice.
        for (std::uint32_t i = positions.First(key); i != engine::KeyPositions::None; i = positions.Next(i))
            if (i >= from && i < to && !seen[i]) {
                seen[i] = true;
                found(i, value);
            }
    };

    // A start asks for nearly every entry of the store: one walk over the table is then far cheaper than a
    // lookup per key. When the table turns out much bigger than the request, the walk stops and the keys
    // not met yet are looked up; the walk, still open, keeps both in one read of the database. A few keys
    // (a write's check of what it replaces) are looked up at once.
    std::optional<Use> scan;
    int rc;
    if (keys.size() >= engine::WalkingRead::FewestKeys) {
        scan.emplace(scan_);
        std::size_t rows = 0;
        // The row that exceeds the limit is fetched but not delivered, and rc stays SQLITE_ROW.
        // That tells a walk cut short, which goes on to the lookups, from a finished or failed
        // one.
        while ((rc = scan->Step()) == SQLITE_ROW && ++rows <= engine::WalkingRead::MostEntries(keys.size()))
            deliver(Text(scan_, 0), Text(scan_, 1), 0, keys.size());
        // The whole table has been seen, so keys still unmet are not in the store and get no
        // callback.
        if (rc == SQLITE_DONE) return;
        if (rc != SQLITE_ROW) {
            Failed(rc, "read");
            return;
        }
    }
    // rest[j] is a copy of keys[restAt[j]], so a hit in the shorter list can be reported under the
    // caller's own index.
    std::vector<std::string> rest;
    std::vector<std::size_t> restAt;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!seen[i]) {
            rest.push_back(keys[i]);
            restAt.push_back(i);
        }
    constexpr std::size_t Chunk = 500;  // well under SQLite's limit of bound parameters
    engine::KeyPositions restPositions(rest);
    for (std::size_t from = 0; from < rest.size(); from += Chunk) {
        // 1200 remaining keys make chunks of 500, 500 and 200. Statements are cached by their
        // number of parameters, so the two full chunks share one.
        const std::size_t n = std::min(Chunk, rest.size() - from);
        auto statement = getMany_.find(n);
        if (statement == getMany_.end()) {
            // No cached statement is in use at this point, because the Use of the previous chunk
            // has already ended, so all of them can be finalized.
            if (getMany_.size() >= 8) {  // odd sizes seen once each are not all worth keeping
                for (auto& [count, stmt] : getMany_) sqlite3_finalize(stmt);
                getMany_.clear();
            }
            std::string sql = "SELECT key, value FROM prefs WHERE key IN (?";
            for (std::size_t i = 1; i < n; ++i) sql += ",?";
            sql += ")";
            sqlite3_stmt* made = nullptr;
            if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &made, nullptr) != SQLITE_OK) {
                Failed(sqlite3_errcode(db_), "read");
                return;
            }
            statement = getMany_.emplace(n, made).first;
        }
        sqlite3_stmt* q = statement->second;
        // Lives for one chunk: the next may take the same statement, and SQLite refuses to bind to
        // one that has not been reset.
        Use use(q);
        // The keys outlive the statement's use, so SQLite need not copy them.
        for (std::size_t i = 0; i < n; ++i)
            sqlite3_bind_text(q, static_cast<int>(i + 1), rest[from + i].data(), static_cast<int>(rest[from + i].size()),
                              SQLITE_STATIC);
        while ((rc = use.Step()) == SQLITE_ROW) {
            const std::string_view key = Text(q, 0);
            // restPositions covers all chunks, so the range test keeps to the keys bound this
            // time. A key at 10 and again at 510 is served once in each chunk. The value must be
            // used before the next step.
            for (std::uint32_t i = restPositions.First(key); i != engine::KeyPositions::None; i = restPositions.Next(i))
                if (i >= from && i < from + n && !seen[restAt[i]]) {
                    seen[restAt[i]] = true;
                    found(restAt[i], Text(q, 1));
                }
        }
        // Values already delivered stay delivered and the remaining chunks are skipped. The caller
        // learns nothing of it except through the log.
        if (rc != SQLITE_DONE) {
            Failed(rc, "read");
            return;
        }
    }
}

}  // namespace quorvel::platform
