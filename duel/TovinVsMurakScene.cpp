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

void menus(Scene& scene, GameObject& powerArrows, GameObject& pause) {
    UiBuilder ui(scene);
    GameObject& canvas = DuelStage::interface(ui, "DuelCanvas", powerArrows, pause);
    const Color ink = DuelStage::kInk;

    GameObject& pauseMenu = DuelStage::overlay(ui, canvas, "pauseButtonMenu", "panel_small", {460, 260});
    ui.label(pauseMenu, "pauseTitle", {0, 64}, {360, 44}, "Paused", 34, ink, true);
    DuelStage::wideButton(ui, pauseMenu, "Button_resume", {0, 6}, "button_wide_blue", pause, "resumeButtonPressed",
                          "Resume");
    DuelStage::wideButton(ui, pauseMenu, "Button_restart", {-96, -56}, "button_wide", pause, "restartButtonPressed",
                          "Restart", {0.82f, 0.82f});
    DuelStage::wideButton(ui, pauseMenu, "Button_home", {96, -56}, "button_wide", pause, "homeButtonPressed", "Home",
                          {0.82f, 0.82f});

    DuelStage::question(ui, canvas, "quitButtonMenu", "quitTitle", "Leave the duel?", pause, "Button_quit_yes",
                        "quit_yes_Pressed", "Button_quit_no", "quit_no_Pressed");

    GameObject& over = DuelStage::overlay(ui, canvas, "GameoverMenu", "panel_frame", {620, 440});
    ui.label(over, "gameoverTitle", {0, 152}, {520, 44}, "Game Over", 36, ink, true);
    ui.label(over, "Text_whoWins", {0, 104}, {520, 50}, "", 40, Color::rgb255(176, 38, 30), true);
    // The winner stands between the scores in a burst of light.
    for (auto [name, picture] : {std::pair{"WinnerTovin", "front_tovin"}, std::pair{"WinnerMurak", "front_murak"}}) {
        GameObject& winner =
            ui.image(over, name, {0, 22}, {170, 170}, "bonus_light", Color::rgb255(255, 214, 120, 200));
        ui.image(winner, std::string(name) + "Portrait", {0, 0}, {109, 120}, picture);
        winner.setActive(false);
    }
    ui.label(over, "player1Name", {-160, 35}, {190, 36}, "Tovin", 28, Color::rgb255(36, 78, 160), true);
    ui.label(over, "Text_player1_score", {-160, -5}, {190, 40}, "0", 34, ink, true);
    ui.label(over, "player2Name", {160, 35}, {190, 36}, "Murak", 28, Color::rgb255(160, 30, 30), true);
    ui.label(over, "Text_player2_score", {160, -5}, {190, 40}, "0", 34, ink, true);
    for (auto [name, x, look, op, caption] :
         {std::tuple{"Button_gameover_restart", -180.f, "button_wide_blue", "restartButtonPressed", "Restart"},
          std::tuple{"Button_gameover_home", 0.f, "button_wide", "homeButtonPressed", "Home"},
          std::tuple{"Button_gameover_quit", 180.f, "button_wide_red", "gameover_quit_pressed", "Quit"}})
        DuelStage::wideButton(ui, over, name, {x, -110}, look, pause, op, caption, {0.75f, 0.85f});

    // The rate prompt opens over the game-over panel; its buttons belong to the prompt itself.
    GameObject& rate = DuelStage::overlay(ui, canvas, "Panel_RateGame", "panel_small", {480, 270});
    rate.addComponent<RateGameScript>();
    ui.label(rate, "rateTitle", {0, 70}, {420, 44}, "Enjoying the duel?", 32, ink, true);
    ui.label(rate, "rateText", {0, 22}, {420, 40}, "Rate Tovin Vs Murak in the store", 22, ink);
    DuelStage::wideButton(ui, rate, "Button_rate_now", {-105, -60}, "button_wide", rate, "buttonRateNow",
                          "Rate now", {0.85f, 0.85f});
    DuelStage::wideButton(ui, rate, "Button_rate_later", {105, -60}, "button_wide_blue", rate, "buttonLater", "Later",
                          {0.85f, 0.85f});

    DuelStage::question(ui, canvas, "GameoverQuitMenu", "gameoverQuitTitle", "Quit the game?", pause,
                        "Button_gameover_quit_yes", "gameover_quit_yes", "Button_gameover_quit_no", "gameover_quit_no");
}

}  // namespace

void TovinVsMurakScene::build(Scene& scene) {
    std::vector<GameObject*> backgrounds = DuelStage::cameraAndBackgrounds(scene);
    DuelStage::field(scene);
    const DuelStage::Archers archers = DuelStage::archers(scene);

    // The arrows come before the controller, so their behaviours start (and draw the first wind)
    // when the duel starts, before the controller hides them.
    DuelStage::tovinArrow(scene, *archers.tovin).addComponent<tovinArrowScript>();
    DuelStage::murakArrow(scene, *archers.murak).addComponent<murakArrwoScript>();
    DuelStage::effectsMarkerAndWind(scene);
    DuelStage::sounds(scene);

    GameObject& controller = scene.createObject("TovinVsMurak");
    controller.addComponent<TovinVsMurak>().backGround = backgrounds;
    GameObject& powerArrows = scene.createObject("powerArrowButtons");
    auto& power = powerArrows.addComponent<powerArrowButtons>();
    power.tovinArrowSprite = DuelStage::tovinArrowLooks();
    power.murakArrowSprite = DuelStage::murakArrowLooks();
    GameObject& pause = scene.createObject("QuitAndPause");
    pause.addComponent<QuitAndPause>();
    scene.createObject("AdsManager").addComponent<interstitialAds>();

    menus(scene, powerArrows, pause);
}

}  // namespace tvm
