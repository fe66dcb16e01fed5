#pragma once
// The settings store kept in an SQLite file: durable after every write, and a crash in the middle of
// a change leaves the file as it was before that change.

#include "platform/settings/SettingsStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tvm {

/// Settings in "settings.sqlite" inside a folder, read and written in the file on every call (the
/// game itself uses BackgroundSettingsStore, which keeps the frame thread off the disk). Problems
/// never stop the game: they are logged and the store carries on as well as it can. Values another
/// program stored outside the 32-bit range read clamped to it; values stored as real or text read as
/// SQLite converts them to an integer, then clamped. Use from one thread at a time.
class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens or creates settings.sqlite in folder (creating the folder too). A file that cannot be
    /// opened, is not a database or fails its check is moved aside to settings.sqlite.damaged-<time>
    /// (with its -wal and -shm) and a fresh store starts; nothing is deleted. An intact file that
    /// cannot be written (it, or its folder, is read-only; the disk is full; it or its -wal, -shm or -journal
    /// is a link that leads out of the folder) is opened read-only and left as it is. When the folder
    /// cannot be used and holds no readable file, the settings live in memory only. Every such event
    /// is logged. Never returns null.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& folder);

    /// How commit() ended.
    enum class Outcome {
        Saved,    ///< every change is in the file
        Busy,     ///< another process holds the file; nothing was run or kept, so it may be tried again
        Dropped,  ///< a change or the commit failed (logged); nothing of it was kept
    };

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    using SettingsStore::read;

    /// The value under key, or fallback when the key is absent or cannot be read (logged).
    std::int32_t read(std::string_view key, std::int32_t fallback) const override;
    /// Stores value under key; outside a transaction it is on disk when this returns. A failure is logged
    /// as an error; inside a transaction it also makes the whole transaction be dropped.
    void write(std::string_view key, std::int32_t value) override;
    /// Whether key holds a value (false when it cannot be read, logged).
    bool exists(std::string_view key) const override;
    /// Removes every key, in one durable step.
    void clearAll() override;
    /// Runs change() inside one database transaction. A nested call joins the outer transaction; if it
    /// throws, only its own part is undone. When a write inside fails or the commit fails, nothing of
    /// the change is kept and an error is logged. When no transaction can be started (the file stays
    /// locked by another process beyond the busy timeout), change() is not run and an error is logged.
    void transaction(const std::function<void()>& change) override;
    /// Every key and value, sorted by key (byte order).
    std::vector<std::pair<std::string, std::int32_t>> all() const override;
    /// Runs change() as one outermost transaction, like transaction(), and says how it ended. A file
    /// locked by another process is not logged here: the caller decides whether to wait and retry.
    /// Must not be called inside a transaction.
    Outcome commit(const std::function<void()>& change);
    /// Removes key; like write(), a failure is logged and drops the transaction it is in.
    void erase(std::string_view key);
    /// Every key and value, like all(), or nothing (logged) when the file cannot be read whole.
    std::optional<std::vector<std::pair<std::string, std::int32_t>>> readWhole() const;
    /// SQLite's data_version: it changes when another connection saved something. Nothing when unknown.
    std::optional<std::int64_t> dataVersion() const;
    /// Whether the file opened is still the one under its name (false once it or its folder was
    /// removed or replaced). Always true in memory.
    bool stillInPlace() const;
    /// Whether the last change that failed since commit() began failed on a full disk.
    bool lastFailureWasDiskFull() const;

    /// Whether the settings live only in memory because no file could be used.
    bool inMemory() const { return path_.empty(); }
    /// Whether the file is used read-only (it or its folder cannot be written); writes then fail.
    bool readOnly() const { return readOnly_; }
    /// The database file in use; empty when in memory.
    const std::string& path() const { return path_; }

private:
    enum Statement { kRead, kExists, kWrite, kClear, kAll, kBegin, kCommit, kRollback, kSavepoint, kRelease, kRollbackTo, kErase, kDataVersion, kStatementCount };
    enum class Verdict { Opened, ReadOnly, FileUnusable, Unavailable };

    SqliteSettingsStore(sqlite3* db, std::string path);

    static std::unique_ptr<SqliteSettingsStore> tryOpen(const std::string& file, Verdict& verdict, std::string& reason);
    static std::unique_ptr<SqliteSettingsStore> tryOpenReadOnly(const std::string& file, Verdict& verdict, std::string& reason,
                                                                bool immutable = false);
    static int checkIntact(sqlite3* db, std::string& reason);
    static std::unique_ptr<SqliteSettingsStore> openInMemory();
    int prepareStatements();
    bool runSimple(Statement statement) const;
    void noteFailure();
    void rememberIdentity();
    bool bindKey(sqlite3_stmt* statement, std::string_view key) const;
    void rollbackOuter();
    std::string lastError() const;
    void warnIfClamped(std::string_view key, std::int64_t stored, std::int32_t clamped) const;

    sqlite3* db_;
    std::string path_;
    std::array<sqlite3_stmt*, kStatementCount> statements_{};
    int depth_ = 0;
    bool failed_ = false;
    bool readOnly_ = false;
    mutable bool wholeRead_ = true;  // the last all() read every row
    int failure_ = 0;  // SQLite's code of the last failed change since commit() began
    bool identified_ = false;
    unsigned long long device_ = 0, inode_ = 0;  // the file opened, to notice it removed or replaced
    mutable std::set<std::string, std::less<>> clampedKeys_;
};

}  // namespace tvm
