#pragma once
// The weapon store: every weapon of the catalogue, five levels each, bought one level after the other with coins.
// Its 50 level buttons "But_wep<w>_<L>" each carry six signs that say whether the level is the
// weapon's current one, not owned yet, the next to buy (with its price) or further on.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "archery/WeaponCatalogue.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource;
class Label;

class weaponButton : public Component {
    TVM_COMPONENT_UNIQUE(weaponButton)
public:
    static constexpr int kWeapons = WeaponCatalogue::kCount;
    static constexpr int kLevels = 5;
    /// Level L costs L times this many coins.
    static constexpr std::int32_t kCoinsPerLevel = 250;

    template <class T>
    using Grid = std::array<std::array<T, kLevels>, kWeapons>;

    /// The coin balance label; supplied by the scene.
    Label* myCoin = nullptr;
    /// The level buttons and their six signs, [weapon - 1][level - 1]; looked up when created.
    Grid<GameObject*> buttons_array{};
    Grid<GameObject*> activeSign_array{};
    Grid<GameObject*> lockSign_array{};
    Grid<GameObject*> sunSign_array{};
    Grid<GameObject*> keySign_array{};
    Grid<GameObject*> toUnlockText_array{};
    Grid<GameObject*> sunCoinText_array{};
    /// Weapon and level of the button pressed last (0 before any press).
    int clickedWeapon = 0;
    int clickedLevel = 0;
    AudioSource* Sound_click = nullptr;

    /// The button's object name for weapon w, level L ("But_wep3_2").
    static std::string buttonName(int weapon, int level);
    /// Weapon (1..10) and level (1..5) named by a level button's name, or nothing for other names.
    static std::optional<std::pair<int, int>> levelOfButton(std::string_view name);
    /// The settings key of weapon w's level ("Free_weapon3").
    static std::string levelKey(int weapon);

    /// Looks up the 50 buttons and their signs and writes every price once.
    void awake() override;
    void start() override;
    void declareOperations(Operations& ops) override;
    void describe(nlohmann::json& fields) const override;

    /// Redraws the coin label and every sign from the settings store.
    void setAllIcons();
    /// Bound to all 50 level buttons: buys the pressed level when it is the next one and the
    /// balance covers it.
    void weaponBtnPressed();
};

}  // namespace tvm
