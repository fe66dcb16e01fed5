/*
 * Shows the level of each weapon on a grid of buttons and sells the level that follows the current
 * one. awake() collects the buttons with their signs, which setAllIcons() then only hides or
 * shows; nothing is copied or destroyed. Weapons and levels count from 1 in names, keys and
 * clicked values, but from 0 in the arrays. A press is decoded from the button's name and passed
 * to StorePurchase::buy, and a sale ends in a full redraw.
 */
#include "store/weaponButton.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "social/ClickSound.h"
#include "store/StorePurchase.h"

namespace tvm {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string weaponButton::buttonName(int weapon, int level) {
    return "But_wep" + std::to_string(weapon) + "_" + std::to_string(level);
}

std::string weaponButton::levelKey(int weapon) { return WeaponCatalogue::levelKey(weapon); }

std::optional<std::pair<int, int>> weaponButton::levelOfButton(std::string_view name) {
    if (!name.starts_with("But_wep")) return std::nullopt;
    int weapon = 0;
    int level = 0;
    // "But_wep" takes 7 characters, so "But_wep3_2" has its digits at 7 and 9.
    if (name.size() == 10 && isDigit(name[7]) && name[8] == '_' && isDigit(name[9])) {
        weapon = name[7] - '0';
        level = name[9] - '0';
    } else if (name.size() == 11 && isDigit(name[7]) && isDigit(name[8]) && name[9] == '_' && isDigit(name[10])) {
        // Weapon 10's names are one character longer.
        weapon = (name[7] - '0') * 10 + (name[8] - '0');
        level = name[10] - '0';
    } else {
        return std::nullopt;
    }
    // Both numbers start at 1, so "But_wep0_3" and "But_wep3_6" are turned away although their
    // digits parse.
    if (weapon < 1 || weapon > kWeapons || level < 1 || level > kLevels) return std::nullopt;
    return std::pair{weapon, level};
}

void weaponButton::awake() {
    for (int w = 1; w <= kWeapons; ++w)
        for (int l = 1; l <= kLevels; ++l) {
            const std::string name = buttonName(w, l);
            GameObject* b = required(name);
            // A missing button gives null for all six of its signs instead of a call through a
            // null pointer.
            const auto child = [&](const char* sign) { return b ? b->findChild(sign) : nullptr; };
            const int i = w - 1, j = l - 1;
            buttons_array[i][j] = b;
            activeSign_array[i][j] = child("ActiveSign");
            lockSign_array[i][j] = child("LockSign");
            sunSign_array[i][j] = child("SunSign");
            sunCoinText_array[i][j] = child("SunCoinText");
            keySign_array[i][j] = child("UnlockSign");
            toUnlockText_array[i][j] = child("ToUnlockText");
            // A level's price is the same for every weapon and does not change, so it is written
            // here and not on each redraw: level 3 shows 750.
            if (GameObject* price = sunCoinText_array[i][j])
                if (Label* label = price->getComponent<Label>()) label->setText(std::to_string(kCoinsPerLevel * l));
        }
}

void weaponButton::start() {
    setAllIcons();
    Sound_click = ClickSound::of(*this);
}

void weaponButton::setAllIcons() {
    const SettingsStore& store = engine().settings();
    if (myCoin) myCoin->setText(std::to_string(store.read("myCoin")));
    // Everything is hidden first, so the loop below only has to switch signs on.
    for (const Grid<GameObject*>* signs :
         {&activeSign_array, &lockSign_array, &sunSign_array, &sunCoinText_array, &keySign_array, &toUnlockText_array})
        for (const auto& row : *signs)
            for (GameObject* o : row) show(o, false);
    for (int w = 1; w <= kWeapons; ++w) {
        // Held in 64 bits so that current + 1 cannot overflow, whatever the store returns.
        const std::int64_t current = store.read(levelKey(w));
        const int i = w - 1;
        for (int l = 1; l <= kLevels; ++l) {
            const int j = l - 1;
            // With current 2, level 1 shows nothing, 2 the active sign, 3 lock, sun, price and
            // key, and 4 and 5 the text in place of the key. With current 0 no level is active and
            // level 1 has the key.
            if (l == current) show(activeSign_array[i][j], true);
            if (l > current) {
                show(lockSign_array[i][j], true);
                show(sunSign_array[i][j], true);
                show(sunCoinText_array[i][j], true);
            }
            if (l == current + 1) show(keySign_array[i][j], true);
            if (l > current + 1) show(toUnlockText_array[i][j], true);
        }
    }
}

void weaponButton::weaponBtnPressed() {
    SettingsStore& store = engine().settings();
    if (Sound_click) Sound_click->play();
    const UiSystem* ui = engine().system<UiSystem>();
    const Button* pressed = ui ? ui->currentSelected() : nullptr;
    if (!pressed) return;
    const auto which = levelOfButton(pressed->gameObject().name());
    if (!which) return;
    clickedWeapon = which->first;
    clickedLevel = which->second;
    const std::string key = levelKey(clickedWeapon);
    const int level = clickedLevel;
    // The price can be worked out for any level that levelOfButton() accepts, so the order is
    // tested only inside the transaction. Level 3 costs 750 and needs a stored 2, which becomes 3.
    const bool bought = StorePurchase::buy(
        store, kCoinsPerLevel * level, [&] { return std::int64_t(store.read(key)) + 1 == level; },
        [&] { store.replace(key, level - 1, level); });
    if (bought) setAllIcons();
}

void weaponButton::declareOperations(Operations& ops) {
    ops.add("setAllIcons", [this] { setAllIcons(); });
    ops.add("weaponBtnPressed", [this] { weaponBtnPressed(); });
}

// Gives the last press, bought or not; owned levels are in the settings store.
void weaponButton::describe(nlohmann::json& fields) const {
    fields["clickedWeapon"] = clickedWeapon;
    fields["clickedLevel"] = clickedLevel;
}

}  // namespace tvm
