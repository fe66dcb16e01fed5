#include "frontend/StoredSettings.h"

#include <utility>
#include <vector>

#include "platform/settings/SettingsStore.h"

namespace tvm {

const std::array<StoredSettings::Key, StoredSettings::kKeyCount>& StoredSettings::keys() {
    static const std::array<Key, kKeyCount> table{{
        {"isAlreadyOpen", 1, 1},  {"myCoin", 0, 100000},   {"isSoundOn", 1, 1},      {"isForBeginner", 1, 1},
        {"isWindOn", 1, 1},       {"isRated", 0, 0},       {"isDoublePlayer", 1, 1}, {"Free_weapon1", 1, 1},
        {"Free_weapon2", 1, 1},   {"Free_weapon3", 1, 1},  {"Free_weapon4", 0, 0},   {"Free_weapon5", 0, 0},
        {"Free_weapon6", 0, 0},   {"Free_weapon7", 0, 0},  {"Free_weapon8", 0, 0},   {"Free_weapon9", 0, 0},
        {"Free_weapon10", 0, 0},  {"Free_devil", 19, 19},  {"Current_scene", 0, 0},  {"Theme0", 1, 1},
        {"Theme1", 0, 0},         {"Theme2", 0, 0},        {"Theme3", 0, 0},         {"Theme4", 0, 0},
        {"Theme5", 0, 0},         {"Theme6", 0, 0},        {"TVM_highScore", 0, 0},  {"Arch_highScore", 0, 0},
    }};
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
    // The same end as reading the 28 with their defaults, clearing and writing them back.
    std::vector<std::string_view> names;
    for (const Key& k : keys()) names.push_back(k.name);
    store.transaction([&] {
        store.keepOnly(names);
        for (const Key& k : keys()) store.writeIfAbsent(k.name, k.resetDefault);
    });
}

bool StoredSettings::isOn(const SettingsStore& store, std::string_view key) { return store.read(key) == 1; }

bool StoredSettings::isNonZero(const SettingsStore& store, std::string_view key) { return store.read(key) != 0; }

}  // namespace tvm
