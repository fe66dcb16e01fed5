/*
 * Serves settings straight from an ordered map, and undoes a failed transaction by putting back a
 * copy of the map taken before the change ran.
 */
#include "platform/settings/MemorySettingsStore.h"

namespace tvm {

std::int32_t MemorySettingsStore::read(std::string_view key, std::int32_t fallback) const {
    // The map's std::less<> compares a string_view with the stored strings directly, so a lookup
    // builds no temporary std::string.
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::write(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
}

bool MemorySettingsStore::exists(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::clearAll() { values_.clear(); }

void MemorySettingsStore::transaction(const std::function<void()>& change) {
    // The store holds a few dozen entries, so a snapshot per level is the simplest exact undo.
    auto before = values_;
    try {
        change();
    } catch (...) {
        // If an outer change sets a key to 1 and a nested one sets it to 2 and throws, the nested
        // snapshot brings back 1.
        values_ = std::move(before);
        throw;
    }
}

std::vector<std::pair<std::string, std::int32_t>> MemorySettingsStore::all() const {
    return {values_.begin(), values_.end()};
}

}  // namespace tvm
