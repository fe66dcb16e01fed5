#pragma once
// The persistent map of text keys to 32-bit integers that holds everything outliving a scene.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvm {

class SettingsStore {
public:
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
    /// Waits until every change made before the call is saved, or has failed and been logged.
    /// Stores that save each change at once return at once.
    virtual void flush() {}

    /// Adds delta to the value under key (0 when absent), stopping at the 32-bit limits instead of
    /// wrapping round, stores the sum and returns it. Every counter and balance changes through this.
    std::int32_t addSaturating(std::string_view key, std::int64_t delta) {
        constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
        const std::int64_t current = read(key);
        // current is within 32 bits, so the checks below cannot overflow 64 bits themselves.
        const std::int64_t sum = delta > highest - current ? highest : delta < lowest - current ? lowest : current + delta;
        write(key, static_cast<std::int32_t>(sum));
        return static_cast<std::int32_t>(sum);
    }
};

}  // namespace tvm
