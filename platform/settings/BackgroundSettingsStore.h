#pragma once
// The game's settings store: every read answers from memory and every change returns at once, while
// a writer thread saves the changes to the SQLite file, in order, each transaction whole.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/settings/SettingsChange.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

class SqliteSettingsStore;

/// Settings in "settings.sqlite" inside a folder, in the file format of SqliteSettingsStore, with the
/// disk kept off the calling thread.
///
/// Ordering: the calling thread (the game's frame thread; one thread only) sees each change at once.
/// Each write or clear outside a transaction, and each outermost transaction, becomes one batch; the
/// writer thread saves the batches in the order they were made. Whatever is waiting when the writer
/// wakes is saved together in one SQLite transaction (synchronous=FULL), so a kill keeps a prefix of
/// the batches, never part of one, and loses at most the changes of the last commit or two, a few
/// milliseconds. A batch the file refuses (a failed write, a failed commit) is dropped whole and
/// logged, and the values in memory return to the file's plus the batches still to be saved. While
/// another process keeps the file locked, the batches wait in order and are tried again.
///
/// Flushing: flush() waits until every batch made before the call is saved or dropped and the
/// writer has looked at the file since the call (taking in other processes' changes), or until a
/// try begun after the call finds the file locked (then the batches keep waiting, and flush() returns
/// after about a second). The engine calls it at every scene change; closing the store (a clean exit)
/// flushes too, and gives up on a file that stays locked after a few seconds, with an error saying
/// how many changes were not saved.
///
/// Sharing: several game processes may use one file. Each change is saved as what it is (see
/// SettingsStore): inside the transaction that saves it, it is applied to the values the file holds
/// then, so no process undoes another's. A spend() or replace() that no longer holds against the file
/// (another process spent the coins or bought the item first) has its whole batch undone, like a
/// batch the file refuses; unsaved() counts both. The writer takes in the other processes' changes
/// whenever it saves, when refresh() or flush() asks, and about once a second while idle
/// (PRAGMA data_version tells it whether there is anything new); revision() then moves.
///
/// The file is checked before each save: when it (or its folder) was removed while the game runs,
/// it is made again with the values it held, and the changes go on being saved there.
///
/// An intact file that cannot be written is read once and the game carries on with its values;
/// changes are then kept in memory for the session only (logged). When no file can be used at all,
/// the settings live in memory only (logged).
class BackgroundSettingsStore final : public SettingsStore {
public:
    /// Opens folder/settings.sqlite as SqliteSettingsStore::open() does (damaged files moved aside,
    /// read-only files read, unusable folders logged), reads it whole, then starts the writer. Never null.
    static std::unique_ptr<BackgroundSettingsStore> open(const std::string& folder);

    /// Flushes (giving up after a few seconds on a locked file), then stops the writer.
    ~BackgroundSettingsStore() override;
    BackgroundSettingsStore(const BackgroundSettingsStore&) = delete;
    BackgroundSettingsStore& operator=(const BackgroundSettingsStore&) = delete;

    using SettingsStore::read;

    /// The value under key, or fallback when the key is absent; from memory.
    std::int32_t read(std::string_view key, std::int32_t fallback) const override;
    /// Stores value under key; saved by the writer shortly after (or with its transaction).
    void write(std::string_view key, std::int32_t value) override;
    /// Whether key holds a value; from memory.
    bool exists(std::string_view key) const override;
    /// Removes every key; saved by the writer like a write.
    void clearAll() override;
    /// Runs change(); its writes and clears are saved together or not at all. If change() throws,
    /// nothing of it is kept and the exception goes on. A nested change that throws undoes only its part.
    void transaction(const std::function<void()>& change) override;
    /// Every key and value, sorted by key (byte order); from memory.
    std::vector<std::pair<std::string, std::int32_t>> all() const override;
    /// Waits until every change made before the call is saved or dropped (logged) and the file was
    /// looked at for other processes' changes, or until the file turns out to be locked by another
    /// process. A change inside an open transaction is not yet made.
    void flush() override;
    /// Saved as an addition, applied to the value the file holds then.
    std::int32_t addSaturating(std::string_view key, std::int64_t delta) override;
    /// Saved as a raise, applied to the value the file holds then.
    std::int32_t raiseTo(std::string_view key, std::int32_t value) override;
    /// Saved as a write of an absent key only.
    void writeIfAbsent(std::string_view key, std::int32_t value) override;
    /// Checked against memory now and against the file when saved (see the class comment).
    bool spend(std::string_view key, std::int32_t amount) override;
    /// Checked against memory now and against the file when saved (see the class comment).
    bool replace(std::string_view key, std::int32_t expected, std::int32_t value) override;
    /// Saved as a removal of the other keys, whatever the file holds then.
    void keepOnly(const std::vector<std::string_view>& keys) override;
    /// Wakes the writer to look for other processes' changes; never waits.
    void refresh() override;
    /// Moves whenever memory caught up with the file: other processes' changes, or own changes undone.
    std::uint64_t revision() const override;
    /// The batches undone because the file refused them or they no longer held against it.
    Unsaved unsaved() const override;

    /// Whether no file is used at all: the settings live in memory only.
    bool inMemory() const { return path_.empty(); }
    /// Whether the file could only be read: changes are kept for this session only.
    bool readOnly() const { return readOnly_; }
    /// The database file; empty when in memory.
    const std::string& path() const { return path_; }

private:
    using Values = SettingsChange::Values;
    using Change = SettingsChange;
    struct Batch {
        std::uint64_t number;
        std::vector<Change> changes;
    };
    struct Saved {
        std::size_t settled = 0;           // batches from the front that are saved or dropped
        std::vector<std::size_t> dropped;  // which of those were dropped (refused, or failed to save)
        std::size_t refused = 0;           // how many of the dropped no longer held against the file
        std::string reason;                // why the last one was dropped, in plain words
        bool busy = false;                 // the rest wait for a locked file
        bool othersChanged = false;        // the file held other processes' changes
    };
    enum class Commit { Saved, Busy, Dropped };

    BackgroundSettingsStore(std::unique_ptr<SqliteSettingsStore> file, std::string path, bool readOnly, Values values);

    bool change(Change c);
    void submit(std::vector<Change> changes);
    void catchUp() const;
    void writerLoop();
    bool look();
    bool inPlace(Saved& result);
    Commit commitBatches(const std::vector<Batch>& batches, std::size_t from, std::size_t to, Saved& result);
    Saved save(const std::vector<Batch>& batches);
    void logOutcome(const Saved& saved, std::size_t waiting) const;
    std::vector<Batch> settle(const Saved& saved);

    std::unique_ptr<SqliteSettingsStore> file_;  // used by the writer thread only, once it runs
    std::string path_;
    bool readOnly_;

    // The calling thread's side.
    mutable Values values_;
    std::vector<Change> open_;  // the changes of the open transaction
    int depth_ = 0;

    // The calling thread's own, besides the above.
    mutable std::uint64_t revision_ = 0;

    // The writer thread's own.
    Values fileValues_;            // what the file holds
    std::int64_t dataVersion_ = -1;  // the file's data_version when fileValues_ was read

    // Shared with the writer thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable work_;     // the writer waits for batches or the stop
    std::condition_variable settled_;  // flush() waits for batches to settle
    std::deque<Batch> queue_;          // made, not yet taken by the writer
    std::vector<Batch> taking_;        // taken by the writer, not yet settled
    Values published_;                 // what the file held at the last drop (and after, until caught up)
    std::uint64_t made_ = 0;           // number of the last batch made
    std::uint64_t done_ = 0;           // number of the last batch settled
    std::uint64_t tries_ = 0;          // number of the writer's last try at saving
    std::uint64_t lockedOnTry_ = 0;    // number of the last try that found the file locked
    bool locked_ = false;              // the file is locked by another process
    bool writerIdle_ = false;          // the writer waits for batches
    bool lookWanted_ = false;          // refresh() or flush() asked for a look at the file
    std::uint64_t lookStarts_ = 0;     // looks at the file begun (each save is one too)
    std::uint64_t looks_ = 0;          // number of the last look finished
    Unsaved unsaved_;                  // batches undone
    bool stop_ = false;
    std::chrono::steady_clock::time_point stopBy_{};
    // The file changed under memory (a batch dropped, another process's changes): memory must catch up.
    mutable std::atomic<bool> changedUnder_{false};

    std::thread writer_;
};

}  // namespace tvm
