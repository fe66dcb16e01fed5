#pragma once
// The 28 keys that hold everything the game keeps between runs (each weapon's level among them,
// as the weapon catalogue lists the weapons), their first-launch values and their defaults at a
// reset, and the two whole-store operations on them.

#include <array>
#include <cstdint>
#include <string_view>

#include "archery/WeaponCatalogue.h"

namespace tvm {

class SettingsStore;

class StoredSettings {
public:
    struct Key {
        std::string_view name;
        std::int32_t firstLaunch;
        std::int32_t resetDefault;
    };
    /// Seven flags and coins, each weapon's level, then the devils, the scene, the themes and the
    /// best scores.
    static constexpr int kKeyCount = 18 + WeaponCatalogue::kCount;
    /// The keys in the order the initialisation and the reset handle them.
    static const std::array<Key, kKeyCount>& keys();

    /// Writes every key with its first-launch value, in order, as one change.
    static void initialiseFirstLaunch(SettingsStore& store);
    /// Keeps the kept keys (a missing one comes back with its reset default) and drops every other
    /// key. Runs as one transaction, so a crash in the middle leaves the store as it was.
    static void resetKeepList(SettingsStore& store);

    /// Flags that count as set only at exactly 1 ("isSoundOn", "isForBeginner", "isWindOn", "isDoublePlayer").
    static bool isOn(const SettingsStore& store, std::string_view key);
    /// Flags that count as set whenever not 0 ("isRated", "Theme0" … "Theme6").
    static bool isNonZero(const SettingsStore& store, std::string_view key);
};

}  // namespace tvm
