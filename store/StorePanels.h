#pragma once

namespace tvm {

class GameObject;
class UiBuilder;

/// Builds the front page's three store panels ("Panel_Archery_weapon", "Panel_Archery_devil",
/// "Panel_Archery_theme") on a canvas, each with its store controller, grid, signs, coin label and
/// a back button bound to the front page controller's operations.
class StorePanels {
public:
    static void build(UiBuilder& ui, GameObject& canvas, GameObject& frontPage);
};

}  // namespace tvm
