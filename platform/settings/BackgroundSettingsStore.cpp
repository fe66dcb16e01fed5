#include "platform/settings/BackgroundSettingsStore.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace tvm {
namespace {

// Between tries on a file another process keeps locked; each try itself waits out the busy timeout.
constexpr auto kRetryDelay = std::chrono::milliseconds(250);
// How long closing the store keeps trying a locked file before it gives up on the waiting changes.
constexpr auto kCloseWait = std::chrono::seconds(3);
// How often an idle writer looks whether other processes saved changes (a look that finds none
// costs a few microseconds).
constexpr auto kLookEvery = std::chrono::seconds(1);

std::string inQuotes(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

std::string changesText(std::size_t batches) {
    return std::to_string(batches) + (batches == 1 ? " change" : " changes");
}

}  // namespace

std::unique_ptr<BackgroundSettingsStore> BackgroundSettingsStore::open(const std::string& folder) {
    std::unique_ptr<SqliteSettingsStore> file = SqliteSettingsStore::open(folder);
    Values values;
    for (auto& [key, value] : file->all()) values.emplace(std::move(key), value);
    if (file->inMemory())
        return std::unique_ptr<BackgroundSettingsStore>(
            new BackgroundSettingsStore(nullptr, {}, false, std::move(values)));
    std::string path = file->path();
    if (file->readOnly()) {
        Log::warning("Settings: changes made while the game runs are kept until it closes, not saved in " +
                     inQuotes(path));
        return std::unique_ptr<BackgroundSettingsStore>(
            new BackgroundSettingsStore(nullptr, std::move(path), true, std::move(values)));
    }
    return std::unique_ptr<BackgroundSettingsStore>(
        new BackgroundSettingsStore(std::move(file), std::move(path), false, std::move(values)));
}

BackgroundSettingsStore::BackgroundSettingsStore(std::unique_ptr<SqliteSettingsStore> file, std::string path,
                                                 bool readOnly, Values values)
    : file_(std::move(file)),
      path_(std::move(path)),
      readOnly_(readOnly),
      values_(values),
      fileValues_(std::move(values)) {
    if (file_) writer_ = std::thread([this] { writerLoop(); });
}

BackgroundSettingsStore::~BackgroundSettingsStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        stopBy_ = std::chrono::steady_clock::now() + kCloseWait;
    }
    work_.notify_all();
    writer_.join();
}

std::int32_t BackgroundSettingsStore::read(std::string_view key, std::int32_t fallback) const {
    catchUp();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool BackgroundSettingsStore::exists(std::string_view key) const {
    catchUp();
    return values_.find(key) != values_.end();
}

std::vector<std::pair<std::string, std::int32_t>> BackgroundSettingsStore::all() const {
    catchUp();
    return {values_.begin(), values_.end()};
}

bool BackgroundSettingsStore::change(Change c) {
    catchUp();
    if (!c.applyTo(values_)) return false;
    if (depth_ > 0)
        open_.push_back(std::move(c));
    else
        submit({std::move(c)});
    return true;
}

void BackgroundSettingsStore::write(std::string_view key, std::int32_t value) {
    change({Change::Kind::Set, std::string(key), value, 0, {}});
}

void BackgroundSettingsStore::clearAll() { change({Change::Kind::Clear, {}, 0, 0, {}}); }

std::int32_t BackgroundSettingsStore::addSaturating(std::string_view key, std::int64_t delta) {
    change({Change::Kind::Add, std::string(key), delta, 0, {}});
    return values_.find(key)->second;
}

std::int32_t BackgroundSettingsStore::raiseTo(std::string_view key, std::int32_t value) {
    change({Change::Kind::Raise, std::string(key), value, 0, {}});
    return values_.find(key)->second;
}

void BackgroundSettingsStore::writeIfAbsent(std::string_view key, std::int32_t value) {
    change({Change::Kind::IfAbsent, std::string(key), value, 0, {}});
}

bool BackgroundSettingsStore::spend(std::string_view key, std::int32_t amount) {
    return change({Change::Kind::Spend, std::string(key), amount, 0, {}});
}

bool BackgroundSettingsStore::replace(std::string_view key, std::int32_t expected, std::int32_t value) {
    return change({Change::Kind::Replace, std::string(key), value, expected, {}});
}

void BackgroundSettingsStore::keepOnly(const std::vector<std::string_view>& keys) {
    change({Change::Kind::KeepOnly, {}, 0, 0, {keys.begin(), keys.end()}});
}

void BackgroundSettingsStore::transaction(const std::function<void()>& change) {
    catchUp();
    // The store holds a few dozen entries, so a copy per level is the simplest exact undo.
    Values before = values_;
    const auto mark = static_cast<std::ptrdiff_t>(open_.size());
    ++depth_;
    try {
        change();
    } catch (...) {
        --depth_;
        values_ = std::move(before);
        open_.erase(open_.begin() + mark, open_.end());
        throw;
    }
    --depth_;
    if (depth_ == 0 && !open_.empty()) submit(std::exchange(open_, {}));
}

void BackgroundSettingsStore::submit(std::vector<Change> changes) {
    if (!writer_.joinable()) return;  // in memory or read-only: nothing to save
    bool wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({++made_, std::move(changes)});
        wake = writerIdle_;
    }
    // A busy writer takes what was queued when its save ends; waking it costs the frame a system call.
    if (wake) work_.notify_one();
}

void BackgroundSettingsStore::flush() {
    if (writer_.joinable()) {
        std::unique_lock lock(mutex_);
        const std::uint64_t target = made_;
        const std::uint64_t triesBefore = tries_;
        const std::uint64_t looksBefore = lookStarts_;
        lookWanted_ = true;
        work_.notify_one();
        // A locked file ends the wait only when a try begun after this call found it locked.
        settled_.wait(lock, [&] {
            return (done_ >= target && looks_ > looksBefore) || (locked_ && lockedOnTry_ > triesBefore);
        });
    }
    catchUp();
}

void BackgroundSettingsStore::refresh() {
    if (!writer_.joinable()) return;
    bool wake;
    {
        std::lock_guard lock(mutex_);
        wake = !lookWanted_;
        lookWanted_ = true;
    }
    if (wake) work_.notify_one();
}

std::uint64_t BackgroundSettingsStore::revision() const {
    catchUp();
    return revision_;
}

SettingsStore::Unsaved BackgroundSettingsStore::unsaved() const {
    std::lock_guard lock(mutex_);
    return unsaved_;
}

void BackgroundSettingsStore::catchUp() const {
    // Inside a transaction the caller keeps seeing its own changes; the catching up waits for its end.
    if (depth_ > 0 || !changedUnder_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(mutex_);
    changedUnder_.store(false, std::memory_order_relaxed);
    // What the file holds, then every batch still to be saved, applied as the writer will apply it.
    values_ = published_;
    for (const Batch& b : taking_) Change::applyAll(values_, b.changes);
    for (const Batch& b : queue_) Change::applyAll(values_, b.changes);
    ++revision_;
}

// The writer thread. It alone uses file_, fileValues_ and dataVersion_; it changes taking_,
// published_, done_, looks_ and locked_ only under mutex_, and reads taking_ unlocked while it saves
// (the calling thread only ever reads it). The work under the lock is kept to moving batches, so a
// frame's change never waits long.
void BackgroundSettingsStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (taking_.empty() && queue_.empty()) {
            if (stop_) return;
            if (!lookWanted_) {
                writerIdle_ = true;
                const bool woken = work_.wait_for(lock, kLookEvery) == std::cv_status::no_timeout;
                writerIdle_ = false;
                if (woken && !lookWanted_) continue;
            }
            // Nothing to save: a look at what other processes saved.
            lookWanted_ = false;
            const std::uint64_t thisLook = ++lookStarts_;
            lock.unlock();
            const bool changed = look();
            lock.lock();
            looks_ = thisLook;
            if (changed) {
                published_ = fileValues_;
                changedUnder_.store(true, std::memory_order_release);
            }
            settled_.notify_all();
            continue;
        }
        if (locked_) {
            if (!stop_) work_.wait_for(lock, kRetryDelay, [&] { return stop_; });
            if (stop_ && std::chrono::steady_clock::now() >= stopBy_) {
                const std::size_t waiting = taking_.size() + queue_.size();
                taking_.clear();
                queue_.clear();
                done_ = made_;
                lock.unlock();
                settled_.notify_all();
                Log::error("Settings: " + inQuotes(path_) +
                           " stayed locked by another program; did not save the last " + changesText(waiting) +
                           " made in the game");
                return;
            }
        }
        std::move(queue_.begin(), queue_.end(), std::back_inserter(taking_));
        queue_.clear();
        // A save reads the whole file inside its transaction: it is a look as well.
        lookWanted_ = false;
        const std::uint64_t thisLook = ++lookStarts_;
        const std::uint64_t thisTry = ++tries_;
        lock.unlock();
        const Saved saved = save(taking_);
        // Logged before the outcome is published, so that whoever flush() wakes finds the lines
        // written; and unlocked, since a log sink may take its time.
        logOutcome(saved, taking_.size() - saved.settled);
        lock.lock();
        if (saved.busy) lockedOnTry_ = thisTry;
        if (!saved.busy) looks_ = thisLook;
        std::vector<Batch> finished = settle(saved);
        // Freed unlocked.
        lock.unlock();
        finished.clear();
        lock.lock();
    }
}

bool BackgroundSettingsStore::look() {
    const std::optional<std::int64_t> version = file_->dataVersion();
    if (version && *version == dataVersion_) return false;
    auto rows = file_->readWhole();
    if (!rows) return false;
    dataVersion_ = version.value_or(-1);
    Values fresh(std::make_move_iterator(rows->begin()), std::make_move_iterator(rows->end()));
    if (fresh == fileValues_) return false;
    fileValues_ = std::move(fresh);
    return true;
}

bool BackgroundSettingsStore::inPlace(Saved& result) {
    if (file_->stillInPlace()) return true;
    Log::warning("Settings: " + inQuotes(path_) + " is gone (its folder was removed or the file replaced); making it again");
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    std::unique_ptr<SqliteSettingsStore> fresh = SqliteSettingsStore::open(folder);
    if (fresh->inMemory() || fresh->readOnly() || fresh->path() != path_) {
        Log::error("Settings: cannot make " + inQuotes(path_) + " again");
        result.reason = "the game's data folder is gone and cannot be made again";
        return false;
    }
    // What this process knew the file held goes into the new one; values another process put in
    // first (it made the file again too) stay.
    const auto seeded = fresh->commit([&] {
        for (const auto& [key, value] : fileValues_)
            if (!fresh->exists(key)) fresh->write(key, value);
    });
    if (seeded != SqliteSettingsStore::Outcome::Saved) {
        result.reason = "the game's data folder is gone and cannot be made again";
        return false;
    }
    file_ = std::move(fresh);
    dataVersion_ = -1;
    Log::info("Settings: made " + inQuotes(path_) + " again with the values it held");
    return true;
}

BackgroundSettingsStore::Commit BackgroundSettingsStore::commitBatches(const std::vector<Batch>& batches,
                                                                       std::size_t from, std::size_t to,
                                                                       Saved& result) {
    Values current;
    Values read;
    std::vector<std::size_t> refused;
    std::optional<std::int64_t> version;
    SqliteSettingsStore::Outcome outcome;
    try {
        outcome = file_->commit([&] {
            // Inside the write transaction: what the file holds now, changed by no one until the commit.
            auto rows = file_->readWhole();
            if (!rows) throw std::runtime_error("the file could not be read");
            version = file_->dataVersion();
            read = Values(std::make_move_iterator(rows->begin()), std::make_move_iterator(rows->end()));
            current = read;
            for (std::size_t i = from; i < to; ++i)
                if (!Change::applyAll(current, batches[i].changes)) refused.push_back(i);
            // Only what differs is written: keys gone are removed, keys new or changed stored.
            for (const auto& [key, value] : read)
                if (current.find(key) == current.end()) file_->erase(key);
            for (const auto& [key, value] : current)
                if (auto it = read.find(key); it == read.end() || it->second != value) file_->write(key, value);
        });
    } catch (const std::exception& e) {
        Log::error(std::string("Settings: saving failed (") + e.what() + ")");
        outcome = SqliteSettingsStore::Outcome::Dropped;
    }
    if (outcome == SqliteSettingsStore::Outcome::Busy) return Commit::Busy;
    if (outcome == SqliteSettingsStore::Outcome::Dropped) {
        result.reason = file_->lastFailureWasDiskFull() ? "the disk is full" : "the settings file could not be written";
        return Commit::Dropped;
    }
    if (read != fileValues_) result.othersChanged = true;
    fileValues_ = std::move(current);
    dataVersion_ = version.value_or(-1);
    for (std::size_t i : refused) {
        result.dropped.push_back(i);
        ++result.refused;
        result.reason = "another window of the game changed the same thing first";
    }
    return Commit::Saved;
}

BackgroundSettingsStore::Saved BackgroundSettingsStore::save(const std::vector<Batch>& batches) {
    Saved result;
    if (!inPlace(result)) {
        result.settled = batches.size();
        for (std::size_t i = 0; i < batches.size(); ++i) result.dropped.push_back(i);
        return result;
    }
    const Commit together = commitBatches(batches, 0, batches.size(), result);
    if (together == Commit::Busy) {
        result.busy = true;
        return result;
    }
    result.settled = batches.size();
    if (together == Commit::Saved) return result;
    if (batches.size() == 1) {
        result.dropped.push_back(0);
        return result;
    }
    // One batch spoiled the commit of them all: each on its own, so only the failing ones are dropped.
    Log::warning("Settings: saving " + changesText(batches.size()) + " together failed; saving them one by one");
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const Commit alone = commitBatches(batches, i, i + 1, result);
        if (alone == Commit::Busy) {
            result.settled = i;
            result.busy = true;
            return result;
        }
        if (alone == Commit::Dropped) result.dropped.push_back(i);
    }
    return result;
}

void BackgroundSettingsStore::logOutcome(const Saved& saved, std::size_t waiting) const {
    // locked_ changes only on this thread, so reading it here without the lock is safe.
    if (saved.refused > 0)
        Log::warning("Settings: " + changesText(saved.refused) +
                     " no longer held against the file (another process changed the same keys first); undone");
    if (saved.dropped.size() > saved.refused)
        Log::error("Settings: could not save " + changesText(saved.dropped.size() - saved.refused) +
                   "; undone, so the settings are back to what the file holds");
    if (saved.busy && !locked_)
        Log::warning("Settings: " + inQuotes(path_) + " is locked by another program; will save " +
                     changesText(waiting) + " and what follows when it is free");
    if (!saved.busy && locked_)
        Log::info("Settings: " + inQuotes(path_) + " is free again; the waiting changes are saved");
}

std::vector<BackgroundSettingsStore::Batch> BackgroundSettingsStore::settle(const Saved& saved) {
    const auto end = taking_.begin() + static_cast<std::ptrdiff_t>(saved.settled);
    std::vector<Batch> finished(std::make_move_iterator(taking_.begin()), std::make_move_iterator(end));
    taking_.erase(taking_.begin(), end);
    if (!finished.empty()) done_ = finished.back().number;
    if (!saved.dropped.empty()) {
        unsaved_.count += saved.dropped.size();
        unsaved_.reason = saved.reason;
    }
    // Until the calling thread has caught up, it needs the file's values of now.
    if (!saved.dropped.empty() || saved.othersChanged || changedUnder_.load(std::memory_order_relaxed)) {
        published_ = fileValues_;
        changedUnder_.store(true, std::memory_order_release);
    }
    locked_ = saved.busy;
    settled_.notify_all();
    return finished;
}

}  // namespace tvm
