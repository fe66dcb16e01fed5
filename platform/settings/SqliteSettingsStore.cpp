#include "platform/settings/SqliteSettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace tvm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "settings.sqlite";
// Long enough to ride out another process checkpointing, short enough not to freeze the game for long.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kMemoryOnly = "settings are kept in memory only and will be lost when the game closes";

constexpr std::array<const char*, 13> kStatementSql = {
    "SELECT value FROM settings WHERE key = ?1",
    "SELECT 1 FROM settings WHERE key = ?1",
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM settings",
    "SELECT key, value FROM settings ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SAVEPOINT nested",
    "RELEASE nested",
    "ROLLBACK TO nested",
    "DELETE FROM settings WHERE key = ?1",
    "PRAGMA data_version",
};

std::string inQuotes(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// Runs one statement that needs no parameters and returns its first row's first column as text.
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(statement, 0);
        text = value ? reinterpret_cast<const char*>(value) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        text.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

bool fileUnusableCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_ERROR:  // e.g. a table of that name with other columns
            return true;
        default:
            return false;  // busy, locked, disk full, I/O: the file may be fine, so leave it alone
    }
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Moves file and its -wal/-shm companions to an unused name beside it. The companions must go too:
// a leftover write-ahead log next to a fresh database would be replayed into it.
bool moveAside(const std::string& file, std::string& aside, std::string& reason) {
    const std::string base = file + ".damaged-" + timestamp();
    aside = base;
    for (int n = 1; present(aside) || present(aside + "-wal") || present(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        reason = "cannot rename " + inQuotes(file) + " to " + inQuotes(aside) + ": " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!present(file + suffix)) continue;
        fs::rename(file + suffix, aside + suffix, ec);
        if (ec) {
            reason = "cannot rename " + inQuotes(file + suffix) + " to " + inQuotes(aside + suffix) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

enum class FolderAccess { Unusable, ReadOnly, Writable };

FolderAccess folderAccess(const std::string& folder, std::string& reason) {
    if (folder.empty()) {
        reason = "no folder given";
        return FolderAccess::Unusable;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        reason = "cannot create it: " + ec.message();
        return FolderAccess::Unusable;
    }
    if (!fs::is_directory(folder, ec)) {
        reason = "it is not a folder";
        return FolderAccess::Unusable;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        reason = std::string("cannot write in it: ") + std::strerror(errno);
        return FolderAccess::ReadOnly;
    }
    return FolderAccess::Writable;
}

// A file name in the folder that is a link leading somewhere else than into the folder itself.
bool linkLeadsOut(const std::string& folder, const std::string& file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(file, ec))) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return true;
    const fs::path home = fs::canonical(folder, ec);
    return ec || target.parent_path() != home;
}

bool busyCode(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A file name as the path of an SQLite URI: every byte but the plainest is percent-encoded.
std::string uriPath(const std::string& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

bool nonEmptyFile(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return !ec && size > 0;
}

constexpr sqlite3_int64 kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr sqlite3_int64 kInt32Max = std::numeric_limits<std::int32_t>::max();

// Another program may have stored a wider integer; the nearest 32-bit value keeps its sign and size order.
std::int32_t clampToInt32(sqlite3_int64 stored) {
    return static_cast<std::int32_t>(stored < kInt32Min ? kInt32Min : stored > kInt32Max ? kInt32Max : stored);
}

// Resets a statement however the function using it ends.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& folder) {
    std::string reason;
    const FolderAccess access = folderAccess(folder, reason);
    const std::string file = (fs::path(folder) / kFileName).string();
    if (access != FolderAccess::Unusable) {
        for (const std::string& name : {file, file + "-wal", file + "-shm", file + "-journal"}) {
            if (!linkLeadsOut(folder, name)) continue;
            // Writing would change a file elsewhere, which the game never does; so it is only read,
            // as it is, with none of the files beside it.
            Verdict verdict = Verdict::Unavailable;
            std::string why;
            if (auto store = present(file) ? tryOpenReadOnly(file, verdict, why, true) : nullptr) {
                Log::warning("Settings: " + inQuotes(name) + " is a link out of folder " + inQuotes(folder) + "; using " +
                             inQuotes(file) + " read-only: changes will not be saved");
                return store;
            }
            Log::error("Settings: " + inQuotes(name) + " is a link out of folder " + inQuotes(folder) + "; left it as it is; " +
                       kMemoryOnly);
            return openInMemory();
        }
    }
    if (access == FolderAccess::ReadOnly && present(file)) {
        // Nothing can be created beside the file, not even SQLite's own -wal and -shm, so it is only read.
        Verdict verdict = Verdict::Unavailable;
        std::string why;
        if (auto store = tryOpenReadOnly(file, verdict, why)) {
            Log::warning("Settings: cannot write in folder " + inQuotes(folder) + " (" + reason + "); using " + inQuotes(file) +
                         " read-only: changes will not be saved");
            return store;
        }
        Log::error("Settings: cannot write in folder " + inQuotes(folder) + " (" + reason + ") nor read " + inQuotes(file) + " (" +
                   why + "); left the file as it is; " + kMemoryOnly);
        return openInMemory();
    }
    if (access != FolderAccess::Writable) {
        Log::error("Settings: cannot use folder " + inQuotes(folder) + " (" + reason + "); " + kMemoryOnly);
        return openInMemory();
    }
    Verdict verdict = Verdict::Unavailable;
    if (auto store = tryOpen(file, verdict, reason)) return store;

    if (verdict == Verdict::ReadOnly) {
        if (auto store = tryOpenReadOnly(file, verdict, reason)) {
            Log::warning("Settings: file " + inQuotes(file) + " is read-only; using it read-only: changes will not be saved");
            return store;
        }
        // A read-only file that is damaged is moved aside like any other; the folder allows it.
    }
    if (verdict == Verdict::Unavailable && present(file)) {
        // A full disk, say, or an I/O error: the file itself may well be intact, and is read rather than lost.
        std::string why;
        Verdict again = Verdict::Unavailable;
        if (auto store = tryOpenReadOnly(file, again, why)) {
            Log::warning("Settings: cannot open " + inQuotes(file) + " for writing (" + reason +
                         "); using it read-only: changes will not be saved");
            return store;
        }
    }
    if (verdict == Verdict::FileUnusable && present(file)) {
        std::string aside;
        std::string moveReason;
        if (!moveAside(file, aside, moveReason)) {
            Log::error("Settings: file " + inQuotes(file) + " cannot be used (" + reason + ") and could not be moved aside (" +
                       moveReason + "); " + kMemoryOnly);
            return openInMemory();
        }
        Log::warning("Settings: file " + inQuotes(file) + " could not be used (" + reason + "); moved it to " + inQuotes(aside) +
                     " and started a fresh store");
        if (auto store = tryOpen(file, verdict, reason)) return store;
    }
    Log::error("Settings: cannot open " + inQuotes(file) + " (" + reason + "); " + kMemoryOnly);
    return openInMemory();
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::openInMemory() {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;
    if (auto store = tryOpen(":memory:", verdict, reason)) {
        store->path_.clear();
        return store;
    }
    // Without even memory for SQLite the store still answers: reads give their fallback, writes log errors.
    Log::error("Settings: cannot create an in-memory store either (" + reason + "); nothing will be stored");
    return std::unique_ptr<SqliteSettingsStore>(new SqliteSettingsStore(nullptr, {}));
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::tryOpen(const std::string& file, Verdict& verdict,
                                                                  std::string& reason) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // From here the store owns db and closes it on every path.
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, file));
    auto fail = [&](int code, std::string why) -> std::unique_ptr<SqliteSettingsStore> {
        verdict = fileUnusableCode(code) ? Verdict::FileUnusable : Verdict::Unavailable;
        reason = std::move(why);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Until the file has passed its checks, closing must not checkpoint: SQLite would then delete the
    // -wal and -shm files of a file we are about to move aside with them.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Checked before anything is read, so SQLite has created no -wal or -shm beside it yet.
        verdict = Verdict::ReadOnly;
        reason = "the file is read-only";
        return nullptr;
    }

    std::string text;
    rc = checkIntact(db, reason);
    if (rc != SQLITE_OK) return fail(rc, reason);

    rc = queryText(db, "PRAGMA synchronous=FULL", text);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));

    // The table is checked before the journal mode changes, so a file that turns out not to be ours
    // goes aside exactly as it was.
    rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    rc = store->prepareStatements();
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    const bool onDisk = file != ":memory:";
    rc = queryText(db, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    if (onDisk && text != "wal")
        Log::warning("Settings: write-ahead logging is not available for " + inQuotes(file) + " (journal mode " + text +
                     "); writes stay durable but are slower");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (onDisk) store->rememberIdentity();
    verdict = Verdict::Opened;
    return store;
}

int SqliteSettingsStore::checkIntact(sqlite3* db, std::string& reason) {
    std::string text;
    int rc = queryText(db, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return rc;
    }
    if (text == "ok") return SQLITE_OK;
    for (auto& c : text)
        if (c == '\n') c = ' ';
    reason = "integrity check failed: " + text;
    return SQLITE_CORRUPT;
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::tryOpenReadOnly(const std::string& file, Verdict& verdict,
                                                                          std::string& reason, bool immutable) {
    // Without a write-ahead log to replay, the file is opened as immutable: SQLite then creates no
    // -wal or -shm beside it, which a read-only folder would refuse and a writable one would keep,
    // read-only, after the game closes. A log still to replay needs the normal read-only mode.
    const bool logToReplay = !immutable && nonEmptyFile(file + "-wal");
    const std::string uri = "file:" + uriPath(file) + (logToReplay ? "?mode=ro" : "?immutable=1");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(db, file));
    auto fail = [&](int code, std::string why) -> std::unique_ptr<SqliteSettingsStore> {
        // A file that cannot even be read may be fine for a user with more rights: never moved aside.
        verdict = (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_ERROR
                      ? Verdict::FileUnusable
                      : Verdict::Unavailable;
        reason = std::move(why);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail(SQLITE_CANTOPEN, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = checkIntact(db, reason);
    if (rc != SQLITE_OK) return fail(rc, reason);
    // Statements that write are prepared too: preparing checks the table is ours.
    rc = store->prepareStatements();
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    store->readOnly_ = true;
    verdict = Verdict::Opened;
    return store;
}

SqliteSettingsStore::SqliteSettingsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

int SqliteSettingsStore::prepareStatements() {
    static_assert(kStatementSql.size() == kStatementCount, "one SQL text per statement");
    for (int i = 0; i < kStatementCount; ++i) {
        int rc = sqlite3_prepare_v3(db_, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

std::string SqliteSettingsStore::lastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

bool SqliteSettingsStore::bindKey(sqlite3_stmt* statement, std::string_view key) const {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
    const char* data = key.data() ? key.data() : "";
    return sqlite3_bind_text(statement, 1, data, static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

void SqliteSettingsStore::rememberIdentity() {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return;
    identified_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

bool SqliteSettingsStore::stillInPlace() const {
    if (!identified_) return true;
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void SqliteSettingsStore::noteFailure() { failure_ = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR; }

bool SqliteSettingsStore::lastFailureWasDiskFull() const { return (failure_ & 0xff) == SQLITE_FULL; }

bool SqliteSettingsStore::runSimple(Statement statement) const {
    sqlite3_stmt* s = statements_[statement];
    if (!s) return false;
    ResetOnExit reset(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

std::int32_t SqliteSettingsStore::read(std::string_view key, std::int32_t fallback) const {
    sqlite3_stmt* s = statements_[kRead];
    if (!s) return fallback;
    ResetOnExit reset(s);
    if (!bindKey(s, key)) {
        Log::error("Settings: could not read " + inQuotes(key) + " (" + lastError() + ")");
        return fallback;
    }
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return fallback;
    if (rc != SQLITE_ROW) {
        Log::error("Settings: could not read " + inQuotes(key) + " (" + lastError() + "); using " + std::to_string(fallback));
        return fallback;
    }
    const sqlite3_int64 stored = sqlite3_column_int64(s, 0);
    const std::int32_t clamped = clampToInt32(stored);
    warnIfClamped(key, stored, clamped);
    return clamped;
}

void SqliteSettingsStore::warnIfClamped(std::string_view key, std::int64_t stored, std::int32_t clamped) const {
    if (clamped == stored || !clampedKeys_.insert(std::string(key)).second) return;
    Log::warning("Settings: " + inQuotes(key) + " holds " + std::to_string(stored) + ", outside the 32-bit range; reading it as " +
                 std::to_string(clamped));
}

void SqliteSettingsStore::write(std::string_view key, std::int32_t value) {
    const std::string what = inQuotes(key) + " = " + std::to_string(value);
    if (depth_ > 0 && failed_) {
        Log::error("Settings: not storing " + what + ": this transaction already failed and will be dropped");
        return;
    }
    sqlite3_stmt* s = statements_[kWrite];
    bool done = false;
    if (s) {
        ResetOnExit reset(s);
        done = bindKey(s, key) && sqlite3_bind_int(s, 2, value) == SQLITE_OK && sqlite3_step(s) == SQLITE_DONE;
    }
    if (done) return;
    noteFailure();
    Log::error("Settings: could not store " + what + " (" + lastError() + ")" +
               (depth_ > 0 ? "; the whole transaction will be dropped" : ""));
    if (depth_ > 0) failed_ = true;
}

void SqliteSettingsStore::erase(std::string_view key) {
    if (depth_ > 0 && failed_) return;
    sqlite3_stmt* s = statements_[kErase];
    bool done = false;
    if (s) {
        ResetOnExit reset(s);
        done = bindKey(s, key) && sqlite3_step(s) == SQLITE_DONE;
    }
    if (done) return;
    noteFailure();
    Log::error("Settings: could not remove " + inQuotes(key) + " (" + lastError() + ")" +
               (depth_ > 0 ? "; the whole transaction will be dropped" : ""));
    if (depth_ > 0) failed_ = true;
}

bool SqliteSettingsStore::exists(std::string_view key) const {
    sqlite3_stmt* s = statements_[kExists];
    if (!s) return false;
    ResetOnExit reset(s);
    if (!bindKey(s, key)) {
        Log::error("Settings: could not look up " + inQuotes(key) + " (" + lastError() + ")");
        return false;
    }
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::error("Settings: could not look up " + inQuotes(key) + " (" + lastError() + ")");
    return false;
}

void SqliteSettingsStore::clearAll() {
    if (depth_ > 0 && failed_) {
        Log::error("Settings: not clearing: this transaction already failed and will be dropped");
        return;
    }
    if (runSimple(kClear)) return;
    noteFailure();
    Log::error("Settings: could not clear the store (" + lastError() + ")" +
               (depth_ > 0 ? "; the whole transaction will be dropped" : ""));
    if (depth_ > 0) failed_ = true;
}

void SqliteSettingsStore::rollbackOuter() {
    // SQLite ends the transaction by itself after some errors (disk full, I/O); then there is nothing to undo.
    if (db_ && !sqlite3_get_autocommit(db_) && !runSimple(kRollback))
        Log::error("Settings: could not roll back a transaction (" + lastError() + ")");
}

void SqliteSettingsStore::transaction(const std::function<void()>& change) {
    if (!db_) {
        change();
        return;
    }
    if (depth_ > 0) {
        // Joins the outer transaction; a savepoint lets a throwing inner change undo just its own part.
        bool savepoint = !failed_ && runSimple(kSavepoint);
        if (!failed_ && !savepoint) {
            Log::error("Settings: could not start a nested transaction (" + lastError() + "); the whole transaction will be dropped");
            failed_ = true;
        }
        ++depth_;
        try {
            change();
        } catch (...) {
            --depth_;
            if (savepoint && !failed_ && !(runSimple(kRollbackTo) && runSimple(kRelease))) {
                Log::error("Settings: could not undo a nested transaction (" + lastError() + "); the whole transaction will be dropped");
                failed_ = true;
            }
            throw;
        }
        --depth_;
        if (savepoint && !failed_ && !runSimple(kRelease)) {
            Log::error("Settings: could not finish a nested transaction (" + lastError() + "); the whole transaction will be dropped");
            failed_ = true;
        }
        return;
    }

    if (commit(change) == Outcome::Busy)
        Log::error("Settings: could not start a transaction (" + lastError() + "); the change was not applied");
}

SqliteSettingsStore::Outcome SqliteSettingsStore::commit(const std::function<void()>& change) {
    if (depth_ > 0) throw std::logic_error("SqliteSettingsStore::commit inside a transaction");
    if (!runSimple(kBegin)) {
        if (db_ && busyCode(sqlite3_errcode(db_))) return Outcome::Busy;
        noteFailure();
        Log::error("Settings: could not start a transaction (" + lastError() + "); the change was not applied");
        return Outcome::Dropped;
    }
    depth_ = 1;
    failed_ = false;
    failure_ = 0;
    try {
        change();
    } catch (...) {
        depth_ = 0;
        rollbackOuter();
        throw;
    }
    depth_ = 0;
    if (failed_) {
        rollbackOuter();
        Log::error("Settings: a transaction was dropped because one of its changes failed; the store is as it was before it");
        return Outcome::Dropped;
    }
    if (!runSimple(kCommit)) {
        noteFailure();
        Log::error("Settings: could not save a transaction (" + lastError() + "); it was dropped");
        rollbackOuter();
        return Outcome::Dropped;
    }
    return Outcome::Saved;
}

std::vector<std::pair<std::string, std::int32_t>> SqliteSettingsStore::all() const {
    std::vector<std::pair<std::string, std::int32_t>> rows;
    sqlite3_stmt* s = statements_[kAll];
    if (!s) return rows;
    ResetOnExit reset(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
        const int size = sqlite3_column_bytes(s, 0);
        rows.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(size)), clampToInt32(sqlite3_column_int64(s, 1)));
        warnIfClamped(rows.back().first, sqlite3_column_int64(s, 1), rows.back().second);
    }
    if (rc != SQLITE_DONE) {
        Log::error("Settings: could not list the store (" + lastError() + "); the list is incomplete");
        wholeRead_ = false;
    }
    return rows;
}

std::optional<std::vector<std::pair<std::string, std::int32_t>>> SqliteSettingsStore::readWhole() const {
    if (!db_) return std::nullopt;
    wholeRead_ = true;
    auto rows = all();
    if (!wholeRead_) return std::nullopt;
    return rows;
}

std::optional<std::int64_t> SqliteSettingsStore::dataVersion() const {
    sqlite3_stmt* s = statements_[kDataVersion];
    if (!s) return std::nullopt;
    ResetOnExit reset(s);
    if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(s, 0);
}

}  // namespace tvm
