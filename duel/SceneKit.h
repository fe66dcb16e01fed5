#pragma once
// The pieces every world scene's builder is made of: the world's draw order, back to front, and
// the helpers for a picture, a solid, a named sound, a modal overlay and a captioned menu button.
// The duel's stage, the archery scene and the networked duels build from these, so one look and
// one order hold across them.

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"
#include "platform/core/Vec3.h"

namespace tvm {

class GameObject;
class Scene;
class UiBuilder;

class SceneKit {
public:
    /// The world's draw order, back to front.
    static constexpr int kOrderBackground = -100;
    static constexpr int kOrderStone = -50;
    static constexpr int kOrderWater = -40;
    static constexpr int kOrderDevil = -10;
    /// The weapon icons rising out of the river.
    static constexpr int kOrderIcon = -5;
    /// The river's face, over the devils and the weapon icons.
    static constexpr int kOrderRiverFront = -2;
    static constexpr int kOrderArcher = 0;
    static constexpr int kOrderBow = 2;
    static constexpr int kOrderWeapon = 3;
    static constexpr int kOrderArrow = 5;
    /// Blood, splashes and dust.
    static constexpr int kOrderEffect = 10;
    static constexpr int kOrderPopUp = 20;
    static constexpr int kOrderMarker = 25;
    static constexpr int kOrderWind = 30;
    static constexpr int kOrderBonusLight = 30;
    static constexpr int kOrderBonusBadge = 31;
    static constexpr int kOrderBonusText = 32;

    /// Text colours of the interface: ink on the gold plates, cream on the coloured ones.
    static const Color kGold;
    static const Color kCream;
    static const Color kInk;
    /// The dark ring around light letters drawn straight on the landscape.
    static const Color kOutline;

    /// An object named name at at showing image, drawn at order, under parent when given.
    static GameObject& sprite(Scene& scene, const std::string& name, const std::string& image, Vec3 at, int order,
                              GameObject* parent = nullptr);
    /// A tagged box collider of size centred at center.
    static GameObject& solid(Scene& scene, const std::string& name, const std::string& tag, Vec3 center, Vec2 size);
    /// A named sound source playing clip, over and over when loop is set.
    static GameObject& sound(Scene& scene, const std::string& name, const std::string& clip, bool loop = false);
    /// A modal overlay: a dimmed screen with a framed panel in the middle.
    static GameObject& overlay(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& frame,
                               Vec2 frameSize);
    /// A captioned button of a menu, `scale` times its full width.
    static GameObject& wideButton(UiBuilder& ui, GameObject& parent, const std::string& name, Vec2 at,
                                  const std::string& look, GameObject& target, const std::string& operation,
                                  const std::string& caption, Vec2 scale = {1, 1});
    /// A question with Yes and No buttons over a dimmed screen.
    static GameObject& question(UiBuilder& ui, GameObject& canvas, const std::string& name,
                                const std::string& titleName, const std::string& text, GameObject& target,
                                const std::string& yesName, const std::string& yesOperation, const std::string& noName,
                                const std::string& noOperation);

    // The menus of a game played on this phone, their buttons bound to its pause menu `pause`.
    /// "pauseButtonMenu": Resume, Restart and Home.
    static GameObject& pausePanel(UiBuilder& ui, GameObject& canvas, GameObject& pause);
    /// What goes with the game-over panel over: Restart, Home and Quit along its foot; the rate
    /// prompt "Panel_RateGame" under rateTitle, which opens over it (its buttons belong to the
    /// prompt itself); and the question quitMenuName whether to quit the game.
    static void gameOverButtonsAndQuestions(UiBuilder& ui, GameObject& canvas, GameObject& over, GameObject& pause,
                                            const std::string& rateTitle, const std::string& quitMenuName);
};

}  // namespace tvm
