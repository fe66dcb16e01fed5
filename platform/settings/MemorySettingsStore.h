#pragma once
// A settings store that lives only as long as the object: for tests and tools that must not touch disk.

#include "platform/settings/SettingsStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvm {

/// Holds the settings in memory with the same semantics as the persistent store. Not thread-safe.
class MemorySettingsStore final : public SettingsStore {
public:
    using SettingsStore::read;

    /// The value under key, or fallback when the key is absent.
    std::int32_t read(std::string_view key, std::int32_t fallback) const override;
    /// Stores value under key.
    void write(std::string_view key, std::int32_t value) override;
    /// Whether key holds a value.
    bool exists(std::string_view key) const override;
    /// Removes every key.
    void clearAll() override;
    /// Runs change(); if it throws, the store returns to its state before this call and the exception goes on.
    /// A nested call that throws undoes only its own part; the outer call may catch and carry on.
    void transaction(const std::function<void()>& change) override;
    /// Every key and value, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> all() const override;

private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace tvm
