#pragma once
// The names of the archery scene's objects that its components look up: the builder names them
// by these, and a component that cannot work without one asks for it with required(), so that a
// builder and a component that no longer agree show in the log.

#include <string>

#include "duel/BowTables.h"

namespace tvm {

struct ArcheryNames {
    /// Tovin: his standing figure and arrow, his body frames (k from 0) and his drawn and released
    /// bow frames (i from 1).
    static constexpr const char* kTovinIdle = "tovinidle";
    static constexpr const char* kArrow = "tovinarrow";
    static std::string body(int k) { return "tovin" + BowTables::bodySuffix(k); }
    static std::string drawnBow(int i) { return "tovinrope" + std::to_string(i); }
    static std::string releasedBow(int i) { return "tovinstable" + std::to_string(i); }

    /// The devil templates (n from 1) and the weapons' rising icons (index from 0) and their group.
    static std::string devil(int n) { return "devil" + std::to_string(n); }
    static std::string weaponIcon(int index) { return "weapon" + std::to_string(index); }
    static constexpr const char* kWeapons = "Weapons";

    /// The interface: the score, the coins, and the world-space canvas of the pop-ups.
    static constexpr const char* kScore = "TovinScore";
    static constexpr const char* kCoins = "CoinText";
    static constexpr const char* kCanvas = "Canvas";

    /// What a hit shows: the points that rise, the bonus coin with its amount, the splash of the
    /// arrow in the water, the marks a devil leaves and its burst.
    static constexpr const char* kHitPoint = "HitPoint";
    static constexpr const char* kBonusCoin = "BonusCoin";
    static constexpr const char* kExtraPoints = "ExtraPoints";
    static constexpr const char* kWaterSplash = "WaterSplash";
    static constexpr const char* kBloodSpot = "BloodSpot";
    static constexpr const char* kWaterSpot = "WaterSpot";
    static constexpr const char* kFireSpot = "FireSpot";
    static constexpr const char* kDevilBurst = "DevilBurst";

    /// The sounds: the shot, the arrow in the water, a devil's cry, the coins counted and the
    /// game's end.
    static constexpr const char* kArrowCastSound = "ArrowCastSound";
    static constexpr const char* kWaterSplashSound = "WaterSplashSound";
    static constexpr const char* kDevilCrySound = "ScremeSound";
    static constexpr const char* kCoinsSound = "AchievedCoinSound";
    static constexpr const char* kGameOverSound = "GameOverSound";
};

}  // namespace tvm
