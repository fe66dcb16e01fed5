#pragma once
// The archery game's weapons, one row each: the archery scene builds their icons and sounds from
// it, the launcher and the weapon store take their count and names from it, and so does every
// table of their settings. A new weapon is a new row here, its behaviour (W<number>_<name>) with
// its template's builder beside it in ArcheryWeapons.cpp, and its art.

#include <array>
#include <string>

namespace tvm {

struct WeaponCatalogue {
    struct Weapon {
        /// Weapon numbers count from 1; the settings key of its level is "Free_weapon<number>".
        int number;
        /// The name the weapon store shows.
        const char* storeName;
        /// The scene object of the weapon's sound and its clip ("" for a weapon with none), and
        /// whether the sound plays over and over while the weapon lasts.
        const char* soundObject;
        const char* soundClip;
        bool soundLoops;
    };

    static constexpr std::array<Weapon, 10> kWeapons{{
        {1, "Discus", "ChakraSound", "weapon_discus", true},
        {2, "Lances", "LanceSound", "weapon_lance", false},
        {3, "Quiver", "", "", false},
        {4, "Maces", "GadaSound", "weapon_mace", false},
        {5, "Sword", "BarrowSound", "weapon_sword", false},
        {6, "Shield", "ShowerSound", "weapon_shower", false},
        {7, "Lightning", "LightningSound", "lightning", false},
        {8, "Rain", "RainSound", "rain", true},
        {9, "Axes", "AxeSound", "weapon_axes", false},
        {10, "Fire", "FireSound", "fire", false},
    }};
    /// How many weapons there are.
    static constexpr int kCount = int(kWeapons.size());

    /// The icon picture of weapon number n, which rises out of the river and shows in the store.
    static std::string icon(int number) { return "weapon_icon" + std::to_string(number); }
};

}  // namespace tvm
