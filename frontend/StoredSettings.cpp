#include "frontend/StoredSettings.h"

#include <string>
#include <utility>
#include <vector>

#include "archery/WeaponCatalogue.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

const std::array<StoredSettings::Key, StoredSettings::kKeyCount>& StoredSettings::keys() {
    // Each weapon's level sits between the flags and the devils, in the catalogue's order.
    static const std::array<std::string, WeaponCatalogue::kCount> weaponKeys = [] {
        std::array<std::string, WeaponCatalogue::kCount> k;
        for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
            k[std::size_t(w.number - 1)] = WeaponCatalogue::levelKey(w.number);
        return k;
    }();
    static const std::array<Key, kKeyCount> table = [] {
        const Key before[] = {{"isAlreadyOpen", 1, 1}, {"myCoin", 0, 100000}, {"isSoundOn", 1, 1},
                              {"isForBeginner", 1, 1}, {"isWindOn", 1, 1},    {"isRated", 0, 0},
                              {"isDoublePlayer", 1, 1}};
        const Key after[] = {{"Free_devil", 19, 19}, {"Current_scene", 0, 0}, {"Theme0", 1, 1},        {"Theme1", 0, 0},
                             {"Theme2", 0, 0},       {"Theme3", 0, 0},        {"Theme4", 0, 0},        {"Theme5", 0, 0},
                             {"Theme6", 0, 0},       {"TVM_highScore", 0, 0}, {"Arch_highScore", 0, 0}};
        static_assert(sizeof before / sizeof(Key) + WeaponCatalogue::kCount + sizeof after / sizeof(Key) == kKeyCount);
        std::array<Key, kKeyCount> t{};
        std::size_t n = 0;
        for (const Key& k : before) t[n++] = k;
        for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
            t[n++] = {weaponKeys[std::size_t(w.number - 1)], w.defaultLevel, w.defaultLevel};
        for (const Key& k : after) t[n++] = k;
        return t;
    }();
    return table;
}

// Both are said as what they mean rather than as the values this process holds, so that another
// game sharing the data folder, which may have saved coins or purchases since, loses none of them.
void StoredSettings::initialiseFirstLaunch(SettingsStore& store) {
    store.transaction([&] {
        for (const Key& k : keys()) store.writeIfAbsent(k.name, k.firstLaunch);
    });
}

void StoredSettings::resetKeepList(SettingsStore& store) {
    // The same end as reading the kept keys with their defaults, clearing and writing them back.
    std::vector<std::string_view> names;
    for (const Key& k : keys()) names.push_back(k.name);
    store.transaction([&] {
        store.keepOnly(names);
        for (const Key& k : keys()) store.writeIfAbsent(k.name, k.resetDefault);
    });
}

// A stored 2 is off here but set for isNonZero.
bool StoredSettings::isOn(const SettingsStore& store, std::string_view key) { return store.read(key) == 1; }

bool StoredSettings::isNonZero(const SettingsStore& store, std::string_view key) { return store.read(key) != 0; }

}  // namespace tvm
