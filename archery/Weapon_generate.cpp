/*
 * Launches copies of weapon icons on a timer that stops during a pause. The icons are gathered by
 * name in awake(), which must come first because start() picks the owned ones out of that list by
 * index. The originals stay hidden as patterns, and only their copies rise.
 */
#include "archery/Weapon_generate.h"

#include <nlohmann/json.hpp>
#include <string>

#include "archery/ArcheryNames.h"
#include "archery/QuitPauseGameover.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

void Weapon_generate::awake() {
    weaponIcon.clear();
    for (int i = 0; i < kWeapons; ++i) weaponIcon.push_back(required(ArcheryNames::weaponIcon(i)));
}

void Weapon_generate::start() {
    SettingsStore& store = engine().settings();
    activeWeapons.clear();
    for (int i = 0; i < kWeapons; ++i)
        if (weaponIcon[std::size_t(i)] && store.read(WeaponCatalogue::levelKey(i + 1)) > 0)
            activeWeapons.push_back(weaponIcon[std::size_t(i)]);
    for (GameObject* icon : weaponIcon)
        if (icon) icon->setActive(false);
    for (GameObject* w : weapons)
        if (w) w->setActive(false);
    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
}

void Weapon_generate::update() {
    if (quit_pause_script && quit_pause_script->isPaused) return;
    weaponInterval += engine().deltaTime();
    if (weaponInterval < kInterval) return;
    // Cleared before the check for owned weapons, so a player with none simply begins another
    // interval.
    weaponInterval = 0;
    if (activeWeapons.empty()) return;
    Random& random = engine().random();
    // The index must stay below the size: with three owned icons, 0 to 2.
    GameObject* original = activeWeapons[std::size_t(random.range(0, int(activeWeapons.size())))];
    const float x = random.range(kMinX, kMaxX);
    Transform* parent = original->transform().parent();
    GameObject& copy = scene().instantiate(*original, parent ? &parent->gameObject() : nullptr);
    copy.transform().setPosition({x, kStartY, 0});
    // The original was hidden in start(), so its copy has to be switched on.
    copy.setActive(true);
}

void Weapon_generate::describe(nlohmann::json& out) const {
    out["weaponInterval"] = weaponInterval;
    auto& owned = out["activeWeapons"] = nlohmann::json::array();
    for (const GameObject* icon : activeWeapons) owned.push_back(icon->name());
}

}  // namespace tvm
