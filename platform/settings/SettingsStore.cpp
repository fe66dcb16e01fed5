/*
 * Builds the compound operations from the primitives a concrete store supplies. Each runs its
 * check and its write in one lambda passed to transaction(), and results come out through captured
 * locals or a read() afterwards. A refusal returns from the lambda before writing, so the
 * transaction ends normally with nothing changed.
 */
#include "platform/settings/SettingsStore.h"

#include <algorithm>

#include "platform/settings/SettingsChange.h"

namespace tvm {

// Each default reads and writes inside one transaction: a store on a shared file takes its write
// lock for it, so the value read is the value changed.

std::int32_t SettingsStore::addSaturating(std::string_view key, std::int64_t delta) {
    // Stays false when transaction() returns without running the lambda; the caller then gets the
    // held value, not the initial 0.
    bool ran = false;
    std::int32_t sum = 0;
    transaction([&] {
        sum = SettingsChange::saturatingSum(read(key), delta);
        write(key, sum);
        ran = true;
    });
    return ran ? sum : read(key);
}

std::int32_t SettingsStore::raiseTo(std::string_view key, std::int32_t value) {
    transaction([&] {
        if (!exists(key) || read(key) < value) write(key, value);
    });
    return read(key);
}

void SettingsStore::writeIfAbsent(std::string_view key, std::int32_t value) {
    transaction([&] {
        if (!exists(key)) write(key, value);
    });
}

bool SettingsStore::spend(std::string_view key, std::int32_t amount) {
    bool spent = false;
    transaction([&] {
        const std::int32_t held = read(key);
        // Holding 10, an amount of 4 leaves 6 and 11 is refused.
        if (amount < 0 || held < amount) return;
        write(key, held - amount);
        spent = true;
    });
    return spent;
}

bool SettingsStore::replace(std::string_view key, std::int32_t expected, std::int32_t value) {
    bool replaced = false;
    transaction([&] {
        if (read(key) != expected) return;
        write(key, value);
        replaced = true;
    });
    return replaced;
}

void SettingsStore::keepOnly(const std::vector<std::string_view>& keys) {
    transaction([&] {
        // Copied out first, since clearAll() removes the kept rows too; named keys that are absent
        // stay absent.
        std::vector<std::pair<std::string, std::int32_t>> kept;
        for (auto& [key, value] : all())
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) kept.emplace_back(key, value);
        clearAll();
        for (auto& [key, value] : kept) write(key, value);
    });
}

}  // namespace tvm
