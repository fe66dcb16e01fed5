#include "platform/settings/BackgroundSettingsStore.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/settings/SqliteSettingsStore.h"

namespace tvm {
namespace {

// Between tries on a file another process keeps locked; each try itself waits out the busy timeout.
constexpr auto kRetryDelay = std::chrono::milliseconds(250);
// How long closing the store keeps trying a locked file before it gives up on the waiting changes.
constexpr auto kCloseWait = std::chrono::seconds(3);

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

void BackgroundSettingsStore::apply(Values& values, const std::vector<Change>& changes) {
    for (const Change& c : changes) {
        if (c.clear)
            values.clear();
        else
            values.insert_or_assign(c.key, c.value);
    }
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

void BackgroundSettingsStore::write(std::string_view key, std::int32_t value) {
    catchUp();
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    Change change{false, std::string(key), value};
    if (depth_ > 0)
        open_.push_back(std::move(change));
    else
        submit({std::move(change)});
}

void BackgroundSettingsStore::clearAll() {
    catchUp();
    values_.clear();
    Change change{true, {}, 0};
    if (depth_ > 0)
        open_.push_back(std::move(change));
    else
        submit({std::move(change)});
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
        // A locked file ends the wait only when a try begun after this call found it locked.
        settled_.wait(lock, [&] { return done_ >= target || (locked_ && lockedOnTry_ > triesBefore); });
    }
    catchUp();
}

void BackgroundSettingsStore::catchUp() const {
    // Inside a transaction the caller keeps seeing its own changes; the catching up waits for its end.
    if (depth_ > 0 || !dropped_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(mutex_);
    dropped_.store(false, std::memory_order_relaxed);
    values_ = published_;
    for (const Batch& b : taking_) apply(values_, b.changes);
    for (const Batch& b : queue_) apply(values_, b.changes);
}

// The writer thread. It alone uses file_ and fileValues_; it changes taking_, published_, done_ and
// locked_ only under mutex_, and reads taking_ unlocked while it saves (the calling thread only ever
// reads it). The work under the lock is kept to moving batches, so a frame's change never waits long.
void BackgroundSettingsStore::writerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (taking_.empty() && queue_.empty()) {
            if (stop_) return;
            writerIdle_ = true;
            work_.wait(lock);
            writerIdle_ = false;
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
        const std::uint64_t thisTry = ++tries_;
        lock.unlock();
        const Saved saved = save(taking_);
        // Logged before the outcome is published, so that whoever flush() wakes finds the lines
        // written; and unlocked, since a log sink may take its time.
        logOutcome(saved, taking_.size() - saved.settled);
        for (std::size_t i = 0; i < saved.settled; ++i)
            if (std::find(saved.dropped.begin(), saved.dropped.end(), i) == saved.dropped.end())
                apply(fileValues_, taking_[i].changes);
        lock.lock();
        if (saved.busy) lockedOnTry_ = thisTry;
        std::vector<Batch> finished = settle(saved);
        // Freed unlocked.
        lock.unlock();
        finished.clear();
        lock.lock();
    }
}

BackgroundSettingsStore::Saved BackgroundSettingsStore::save(const std::vector<Batch>& batches) {
    auto commit = [&](std::size_t from, std::size_t to) {
        try {
            return file_->commit([&] {
                for (std::size_t i = from; i < to; ++i)
                    for (const Change& c : batches[i].changes)
                        c.clear ? file_->clearAll() : file_->write(c.key, c.value);
            });
        } catch (const std::exception& e) {
            Log::error(std::string("Settings: saving failed (") + e.what() + ")");
            return SqliteSettingsStore::Outcome::Dropped;
        }
    };
    Saved result;
    const auto together = commit(0, batches.size());
    if (together == SqliteSettingsStore::Outcome::Busy) {
        result.busy = true;
        return result;
    }
    result.settled = batches.size();
    if (together == SqliteSettingsStore::Outcome::Saved) return result;
    if (batches.size() == 1) {
        result.dropped.push_back(0);
        return result;
    }
    // One batch spoiled the commit of them all: each on its own, so only the failing ones are dropped.
    Log::warning("Settings: saving " + changesText(batches.size()) + " together failed; saving them one by one");
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const auto alone = commit(i, i + 1);
        if (alone == SqliteSettingsStore::Outcome::Busy) {
            result.settled = i;
            result.busy = true;
            return result;
        }
        if (alone == SqliteSettingsStore::Outcome::Dropped) result.dropped.push_back(i);
    }
    return result;
}

void BackgroundSettingsStore::logOutcome(const Saved& saved, std::size_t waiting) const {
    // locked_ changes only on this thread, so reading it here without the lock is safe.
    if (!saved.dropped.empty())
        Log::error("Settings: could not save " + changesText(saved.dropped.size()) +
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
    // Until the calling thread has caught up with a drop, it needs the file's values of now.
    if (!saved.dropped.empty() || dropped_.load(std::memory_order_relaxed)) {
        published_ = fileValues_;
        dropped_.store(true, std::memory_order_release);
    }
    locked_ = saved.busy;
    settled_.notify_all();
    return finished;
}

}  // namespace tvm
