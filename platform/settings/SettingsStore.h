#pragma once
// The persistent map of text keys to 32-bit integers that holds everything outliving a scene.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvm {

/// Several game processes may share one store. Whatever a change means is said by the call that
/// makes it (coins added, a level raised, a best score raised, a toggle set), so that a store shared
/// with other processes applies it to the value held now rather than to a copy that may be stale.
/// A plain write() sets a value: of two processes setting one key, the later one wins.
class SettingsStore {
public:
    /// Why changes of this process could not be kept: how many were undone, and why the last one was.
    struct Unsaved {
        std::uint64_t count = 0;
        std::string reason;
    };

    virtual ~SettingsStore() = default;

    /// The value under key, or 0 when the key is absent.
    std::int32_t read(std::string_view key) const { return read(key, 0); }
    /// The value under key, or fallback when the key is absent.
    virtual std::int32_t read(std::string_view key, std::int32_t fallback) const = 0;
    /// Stores value under key. Reads see it at once; a store may save it a moment later (see flush()).
    virtual void write(std::string_view key, std::int32_t value) = 0;
    /// Whether key holds a value.
    virtual bool exists(std::string_view key) const = 0;
    /// Removes every key, whoever wrote it.
    virtual void clearAll() = 0;
    /// Runs change() so that its writes and clears land together or not at all: a crash in the
    /// middle leaves the store as it was before. If change() throws, nothing is kept and the
    /// exception goes on. Reads inside see the change so far. Transactions may nest; the outermost decides.
    /// A nested change that throws is undone on its own, so an outer change that catches it can go on.
    virtual void transaction(const std::function<void()>& change) = 0;
    /// Every key and value, sorted by key (for snapshots and tests).
    virtual std::vector<std::pair<std::string, std::int32_t>> all() const = 0;
    /// Waits until every change made before the call is saved, or has failed and been logged, and
    /// takes in what other processes saved. Stores that save each change at once return at once.
    virtual void flush() {}

    // Each default below reads and writes inside one transaction: a store on a shared file takes
    // its write lock for it, so the value read is the value changed. They are defined here, in the
    // header, so that the class needs no library of its own.

    /// Adds delta to the value under key (0 when absent), stopping at the 32-bit limits instead of
    /// wrapping round, stores the sum and returns it. Every counter and balance grows through this.
    virtual std::int32_t addSaturating(std::string_view key, std::int64_t delta) {
        bool ran = false;
        std::int32_t sum = 0;
        transaction([&] {
            sum = saturatingSum(read(key), delta);
            write(key, sum);
            ran = true;
        });
        return ran ? sum : read(key);
    }
    /// Raises the value under key to value when it is lower or absent (a best score); returns what
    /// the key holds afterwards.
    virtual std::int32_t raiseTo(std::string_view key, std::int32_t value) {
        transaction([&] {
            if (!exists(key) || read(key) < value) write(key, value);
        });
        return read(key);
    }
    /// Stores value under key only when the key is absent.
    virtual void writeIfAbsent(std::string_view key, std::int32_t value) {
        transaction([&] {
            if (!exists(key)) write(key, value);
        });
    }
    /// Takes amount (0 or more) from the value under key when it holds at least that much; false,
    /// and nothing changes, otherwise. A store shared with other processes checks it again against
    /// the value saved by then, and undoes the whole transaction when it no longer holds.
    virtual bool spend(std::string_view key, std::int32_t amount) {
        bool spent = false;
        transaction([&] {
            const std::int32_t held = read(key);
            if (amount < 0 || held < amount) return;
            write(key, held - amount);
            spent = true;
        });
        return spent;
    }
    /// Replaces the value under key by value when it holds expected (an absent key counts as 0);
    /// false, and nothing changes, otherwise. Checked again when saved, as spend() is.
    virtual bool replace(std::string_view key, std::int32_t expected, std::int32_t value) {
        bool replaced = false;
        transaction([&] {
            if (read(key) != expected) return;
            write(key, value);
            replaced = true;
        });
        return replaced;
    }
    /// Removes every key but those named.
    virtual void keepOnly(const std::vector<std::string_view>& keys) {
        transaction([&] {
            std::vector<std::pair<std::string, std::int32_t>> kept;
            for (auto& [key, value] : all())
                if (std::find(keys.begin(), keys.end(), key) != keys.end()) kept.emplace_back(key, value);
            clearAll();
            for (auto& [key, value] : kept) write(key, value);
        });
    }

    /// a + b, stopping at the 32-bit limits instead of wrapping round.
    static std::int32_t saturatingSum(std::int32_t a, std::int64_t b) {
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
        const std::int64_t current = a;
        // current is within 32 bits, so the checks below cannot overflow 64 bits themselves.
        const std::int64_t sum = b > highest - current ? highest : b < lowest - current ? lowest : current + b;
        return static_cast<std::int32_t>(sum);
    }

    /// Asks to take in soon what other processes saved since the last look. Never waits.
    virtual void refresh() {}
    /// A number that changes whenever values changed under the caller: other processes' changes
    /// taken in, or the caller's own changes undone because they could not be saved. What shows
    /// stored values is drawn again when it moves.
    virtual std::uint64_t revision() const { return 0; }
    /// The changes of this process undone because they could not be saved. Each undoing moves
    /// revision() as well, so a caller may look here only when that moved.
    virtual Unsaved unsaved() const { return {}; }
};

}  // namespace tvm
