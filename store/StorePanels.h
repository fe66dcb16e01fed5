#pragma once

#include "platform/core/Vec2.h"

namespace tvm {

class GameObject;
class UiBuilder;

/// Builds the front page's three store panels ("Panel_Archery_weapon", "Panel_Archery_devil",
/// "Panel_Archery_theme") on a canvas, each with its store controller, grid, signs, coin label and
/// a back button bound to the front page controller's operations.
class StorePanels {
public:
    static void build(UiBuilder& ui, GameObject& canvas, GameObject& frontPage);
    /// The three panels' names, which the front page's controller opens them by.
    static constexpr const char* kWeaponStore = "Panel_Archery_weapon";
    static constexpr const char* kDevilStore = "Panel_Archery_devil";
    static constexpr const char* kThemeStore = "Panel_Archery_theme";

    /// Where the weapon store's row of weapon index (from 0) of count stands on its board (the
    /// centre, in the board's pixels), and the scale it is drawn at.
    struct RowPlace {
        Vec2 center;
        float scale;
    };
    static RowPlace weaponRow(int index, int count);
    /// The size of a weapon row at scale 1, and the part of the board under its header that the
    /// rows share.
    static constexpr Vec2 kWeaponRow{494, 90};
    static constexpr float kRowsTop = 209, kRowsBottom = -265;
};

}  // namespace tvm
