#pragma once
// The archery game's weapons, one row each: the archery scene builds their templates, icons and
// sounds from it, the launcher and the weapon store take their count and names from it, and so do
// the kept settings (each weapon's level and its first-launch value) and every table of them. A
// new weapon is a new row here, its behaviour W<number>_<name> (which builds its own template),
// and its art.

#include <array>
#include <string>

#include "archery/W10_fire.h"
#include "archery/W1_chakra.h"
#include "archery/W2_lance.h"
#include "archery/W3_tunira.h"
#include "archery/W4_gada.h"
#include "archery/W5_sword.h"
#include "archery/W6_arrowShower.h"
#include "archery/W7_lightning.h"
#include "archery/W8_rain.h"
#include "archery/W9_axe.h"

namespace tvm {

struct WeaponCatalogue {
    struct Weapon {
        /// Weapon numbers count from 1; the settings key of its level is levelKey(number).
        int number;
        /// Makes the weapon's template, which the scene names as the weapon's behaviour.
        ArcheryWeapon::TemplateBuilder build;
        /// The name the weapon store shows.
        const char* storeName;
        /// The scene object of the weapon's sound and its clip ("" for a weapon with none), and
        /// whether the sound plays over and over while the weapon lasts.
        const char* soundObject;
        const char* soundClip;
        bool soundLoops;
        /// The level a new player starts with, which a reset also gives back (0: not owned yet).
        int defaultLevel;
    };

    static constexpr std::array<Weapon, 10> kWeapons{{
        {1, &W1_chakra::buildTemplate, "Discus", "ChakraSound", "weapon_discus", true, 1},
        {2, &W2_lance::buildTemplate, "Lances", "LanceSound", "weapon_lance", false, 1},
        {3, &W3_tunira::buildTemplate, "Quiver", "", "", false, 1},
        {4, &W4_gada::buildTemplate, "Maces", "GadaSound", "weapon_mace", false, 0},
        {5, &W5_sword::buildTemplate, "Sword", "BarrowSound", "weapon_sword", false, 0},
        {6, &W6_arrowShower::buildTemplate, "Shield", "ShowerSound", "weapon_shower", false, 0},
        {7, &W7_lightning::buildTemplate, "Lightning", "LightningSound", "lightning", false, 0},
        {8, &W8_rain::buildTemplate, "Rain", "RainSound", "rain", true, 0},
        {9, &W9_axe::buildTemplate, "Axes", "AxeSound", "weapon_axes", false, 0},
        {10, &W10_fire::buildTemplate, "Fire", "FireSound", "fire", false, 0},
    }};
    /// How many weapons there are.
    static constexpr int kCount = int(kWeapons.size());

    /// The row of weapon number n, 1 to kCount.
    static constexpr const Weapon& weapon(int number) { return kWeapons[std::size_t(number - 1)]; }

    /// The icon picture of weapon number n, which rises out of the river and shows in the store.
    static std::string icon(int number) { return "weapon_icon" + std::to_string(number); }

    /// The settings key that keeps weapon number n's level ("Free_weapon3"); 0 is not owned.
    static std::string levelKey(int number) { return "Free_weapon" + std::to_string(number); }
};

// Icons, keys and the templates' order all count on row i being weapon i + 1.
static_assert([] {
    for (std::size_t i = 0; i < WeaponCatalogue::kWeapons.size(); ++i)
        if (WeaponCatalogue::kWeapons[i].number != int(i + 1)) return false;
    return true;
}());

}  // namespace tvm
