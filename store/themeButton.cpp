/*
 * Shows which themes are owned and which one is chosen, and handles a press as either a choice or
 * a purchase. The settings store holds the state: one "Theme<t>" entry per theme, "Current_scene"
 * and "myCoin". awake() must fill buttons_array before start() draws the signs on it. Each
 * successful press ends in setAllButtons(), which rebuilds the signs from the store instead of
 * adjusting single ones.
 */
#include "store/themeButton.h"

#include <nlohmann/json.hpp>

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

void place(GameObject& o, themeButton::Placement at) {
    o.transform().setLocalPosition({at.position.x, at.position.y, 0});
    o.transform().setLocalScale({at.scale, at.scale, 1});
}

}  // namespace

std::string themeButton::buttonName(int theme) { return "ButtonTheme (" + std::to_string(theme) + ")"; }

std::string themeButton::ownedKey(int theme) { return "Theme" + std::to_string(theme); }

std::optional<int> themeButton::themeOfButton(std::string_view name) {
    constexpr std::string_view prefix = "ButtonTheme (";
    // The length is tested first, so that positions 13 and 14 exist when they are read.
    if (name.size() != 15 || !name.starts_with(prefix) || name[14] != ')') return std::nullopt;
    const char digit = name[13];
    // One digit is enough while kThemes is at most 10. With seven themes '6' gives 6 and '7' gives
    // nothing.
    if (digit < '0' || digit >= '0' + kThemes) return std::nullopt;
    return digit - '0';
}

void themeButton::awake() {
    for (int t = 0; t < kThemes; ++t) buttons_array[std::size_t(t)] = required(buttonName(t));
}

void themeButton::start() {
    setAllButtons();
    Sound_click = ClickSound::of(*this);
}

// Gives null if the template or the button is missing; the array entry then stays empty and the
// next redraw skips it.
GameObject* themeButton::copyOnto(GameObject* original, int theme, Placement at) {
    GameObject* button = buttons_array[std::size_t(theme)];
    if (!original || !button) return nullptr;
    GameObject& copy = scene().instantiate(*original, button);
    place(copy, at);
    copy.setActive(true);
    return &copy;
}

void themeButton::setAllButtons() {
    const SettingsStore& store = engine().settings();
    if (myCoin) myCoin->setText(std::to_string(store.read("myCoin")));

    Scene& s = scene();
    for (auto* copies : {&lockSign_array, &sunSign_array, &keySign_array, &sunCoinText_array})
        for (GameObject*& copy : *copies)
            if (copy) {
                // Hidden first because destroy() removes the object only at the end of the frame;
                // old and new signs would otherwise show together.
                copy->setActive(false);
                s.destroy(*copy);
                copy = nullptr;
            }

    // The mark goes where the scenes' background comes from: the chosen theme even when it is not
    // owned, and theme 0 for a number outside the seven (both only from a damaged store).
    const std::int32_t stored = store.read("Current_scene");
    const int chosen = stored >= 0 && stored < kThemes ? stored : 0;
    bool marked = false;
    for (int t = 0; t < kThemes; ++t) {
        const std::size_t k = std::size_t(t);
        // Any value but 0 counts as owned. Theme 0 has no special case here: it goes without a
        // lock only when "Theme0" is not 0.
        if (store.read(ownedKey(t)) == 0) {
            lockSign_array[k] = copyOnto(lockSign, t, lockPlace);
            sunSign_array[k] = copyOnto(sunSign, t, sunPlace);
            keySign_array[k] = copyOnto(keySign, t, keyPlace);
            sunCoinText_array[k] = copyOnto(sunCoinText, t, pricePlace);
        }
        if (chosen == t && activeSign && buttons_array[k]) {
            activeSign->transform().setParent(&buttons_array[k]->transform(), false);
            place(*activeSign, activePlace);
            marked = true;
        }
    }
    // The single mark is moved, not copied. It is hidden when the chosen theme's button was not
    // found, so it does not stay on an earlier one.
    if (activeSign) activeSign->setActive(marked);
}

void themeButton::themeButtonPressed() {
    SettingsStore& store = engine().settings();
    if (Sound_click) Sound_click->play();
    const UiSystem* ui = engine().system<UiSystem>();
    const Button* pressed = ui ? ui->currentSelected() : nullptr;
    if (!pressed) return;
    const auto theme = themeOfButton(pressed->gameObject().name());
    if (!theme) return;
    clickedTheme = *theme;
    const int t = clickedTheme;
    const std::string key = ownedKey(t);
    // An owned theme needs one write and no coins, so it bypasses the purchase.
    if (store.read(key) != 0) {
        store.write("Current_scene", t);
    } else {
        // The theme, the choice and the charge land together or not at all.
        const bool bought = StorePurchase::buy(
            store, kThemePrice, [&] { return store.read(key) == 0; },
            [&] {
                // With 700 coins and theme 3 not owned, the store ends with "Theme3" 1,
                // "Current_scene" 3 and 200 coins.
                store.replace(key, 0, 1);
                store.write("Current_scene", t);
            });
        if (!bought) return;
    }
    // Both paths come here: a choice moves the mark, and a purchase also clears the signs and
    // lowers the coin label.
    setAllButtons();
}

// The lambdas capture this, so they may run only while the component exists.
void themeButton::declareOperations(Operations& ops) {
    ops.add("setAllButtons", [this] { setAllButtons(); });
    ops.add("themeButtonPressed", [this] { themeButtonPressed(); });
}

void themeButton::describe(nlohmann::json& fields) const { fields["clickedTheme"] = clickedTheme; }

}  // namespace tvm
