/*
 * Assembles the duel scene in dependency order: the landscape, archers and arrows first, then the
 * controller, the power arrows and the pause object, and last the menus whose buttons call them.
 * The shared pieces come from DuelStage, while the contents of the game-over panel are laid out
 * here. Components find one another by object name when they start, so those names are part of the
 * wiring and not just labels.
 */
#include "duel/TovinVsMurakScene.h"

#include <string>
#include <tuple>
#include <vector>

#include "duel/DuelStage.h"
#include "duel/QuitAndPause.h"
#include "duel/TovinVsMurak.h"
#include "duel/murakArrwoScript.h"
#include "duel/powerArrowButtons.h"
#include "duel/tovinArrowScript.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "social/RateGameScript.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

// The buttons are bound to powerArrows and pause, so both objects must exist before this runs.
void menus(Scene& scene, GameObject& powerArrows, GameObject& pause) {
    UiBuilder ui(scene);
    GameObject& canvas = DuelStage::interface(ui, "DuelCanvas", powerArrows, pause);
    const Color ink = DuelStage::kInk;

    DuelStage::pausePanel(ui, canvas, pause);

    DuelStage::question(ui, canvas, PauseMenu::Names::kQuitMenu, "quitTitle", "Leave the duel?", pause, "Button_quit_yes",
                        "quit_yes_Pressed", "Button_quit_no", "quit_no_Pressed");

    GameObject& over = DuelStage::overlay(ui, canvas, PauseMenu::Names::kGameOverMenu, "panel_frame", {620, 440});
    ui.label(over, "gameoverTitle", {0, 152}, {520, 44}, "Game Over", 36, ink, true);
    // Built empty; the line stays blank until the result is written into it.
    ui.label(over, "Text_whoWins", {0, 104}, {520, 50}, "", 40, Color::rgb255(176, 38, 30), true);
    // The winner stands between the scores in a burst of light.
    for (auto [name, picture] : {std::pair{"WinnerTovin", "front_tovin"}, std::pair{"WinnerMurak", "front_murak"}}) {
        // Both winners take the same spot, so showing the two together would stack them.
        GameObject& winner =
            ui.image(over, name, {0, 22}, {170, 170}, "bonus_light", Color::rgb255(255, 214, 120, 200));
        // The portrait is a child of the light, so switching the winner object on or off takes
        // both along.
        ui.image(winner, std::string(name) + "Portrait", {0, 0}, {109, 120}, picture);
        winner.setActive(false);
    }
    ui.label(over, "player1Name", {-160, 35}, {190, 36}, "Tovin", 28, Color::rgb255(36, 78, 160), true);
    ui.label(over, "Text_player1_score", {-160, -5}, {190, 40}, "0", 34, ink, true);
    ui.label(over, "player2Name", {160, 35}, {190, 36}, "Murak", 28, Color::rgb255(160, 30, 30), true);
    ui.label(over, "Text_player2_score", {160, -5}, {190, 40}, "0", 34, ink, true);
    DuelStage::gameOverButtonsAndQuestions(ui, canvas, over, pause, "Enjoying the duel?",
                                           QuitAndPause::kGameOverQuitMenu);
}

}  // namespace

void TovinVsMurakScene::build(Scene& scene) {
    std::vector<GameObject*> backgrounds = DuelStage::cameraAndBackgrounds(scene);
    DuelStage::field(scene);
    // Kept because each arrow is built with its own archer.
    const DuelStage::Archers archers = DuelStage::archers(scene);

    // The arrows come before the controller, so their behaviours start (and draw the first wind)
    // when the duel starts, before the controller hides them.
    DuelStage::tovinArrow(scene, *archers.tovin).addComponent<tovinArrowScript>();
    DuelStage::murakArrow(scene, *archers.murak).addComponent<murakArrwoScript>();
    DuelStage::effectsMarkerAndWind(scene);
    DuelStage::sounds(scene);

    // The power arrows look the controller up under this exact name, so renaming it here alone
    // would break that link.
    GameObject& controller = scene.createObject("TovinVsMurak");
    // The controller picks from this list by theme number, so the order of the backgrounds is the
    // order of the themes.
    controller.addComponent<TovinVsMurak>().backGround = backgrounds;
    GameObject& powerArrows = scene.createObject("powerArrowButtons");
    auto& power = powerArrows.addComponent<powerArrowButtons>();
    // Each list is indexed by arrow type, so its first picture must be the normal arrow's.
    power.tovinArrowSprite = DuelStage::tovinArrowLooks();
    power.murakArrowSprite = DuelStage::murakArrowLooks();
    // The controller and the power arrows both look up this name for their pause checks.
    GameObject& pause = scene.createObject("QuitAndPause");
    pause.addComponent<QuitAndPause>();
    scene.createObject("AdsManager").addComponent<interstitialAds>();

    menus(scene, powerArrows, pause);
}

}  // namespace tvm
