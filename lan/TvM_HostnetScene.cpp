#include "lan/TvM_HostnetScene.h"

#include <string>
#include <tuple>

#include "duel/DuelStage.h"
#include "lan/TvM_hostnet.h"
#include "lan/connectionDone.h"
#include "lan/hostnet_murakArrow.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/hostnet_tovinArrow.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/lan/NetworkManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRect.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

const Color kBlue = Color::rgb255(36, 78, 160);
const Color kRed = Color::rgb255(160, 30, 30);
const Color kWinner = Color::rgb255(176, 38, 30);

// The duel's menus: the resume panel of the phone that paused, the panel that reports the other
// player's pause with its quit question, the in-game quit question and the game-over menu.
void duelMenus(UiBuilder& ui, GameObject& canvas, GameObject& pause, hostnet_sendVariable& variables,
               hostnet_pauseScript& pauseScript) {
    const Color ink = DuelStage::kInk;
    GameObject& resume = DuelStage::overlay(ui, canvas, "ResumePanel", "panel_small", {460, 260});
    ui.label(resume, "resumeTitle", {0, 72}, {400, 44}, "Paused", 34, ink, true);
    ui.label(resume, "resumeText", {0, 26}, {420, 40}, "The other player waits for you", 22, ink);
    DuelStage::wideButton(ui, resume, "Button_resume", {-105, -60}, "button_wide_blue", pause, "resumeButtonPressed",
                          "Resume", {0.85f, 0.85f});
    DuelStage::wideButton(ui, resume, "Button_home", {105, -60}, "button_wide", pause, "homeButtonPressed", "Leave",
                          {0.85f, 0.85f});

    GameObject& paused = DuelStage::overlay(ui, canvas, "PausedPanel", "panel_small", {560, 260});
    variables.pausedPanel = &paused;
    variables.pausePanelText = &ui.label(paused, "PausePanelText", {0, 40}, {500, 110}, "", 26, ink, true);
    DuelStage::wideButton(ui, paused, "Button_otherPausePanel_quit", {0, -70}, "button_wide_red", pause,
                          "button_otherPausePanel_quit", "Leave", {0.85f, 0.85f});
    GameObject& otherQuit =
        DuelStage::question(ui, canvas, "OtherPausePanelQuitMenu", "otherPauseQuitTitle", "Leave the duel?", pause,
                            "Button_otherPausePanelQuit_yes", "button_otherPausePanelQuit_yes",
                            "Button_otherPausePanelQuit_no", "button_otherPausePanelQuit_no");
    variables.otherPlayerPauseQuitMenu = &otherQuit;
    pauseScript.otherPlayerPauseQuitMenu = &otherQuit;

    DuelStage::question(ui, canvas, "quitButtonMenu", "quitTitle", "Leave the duel?", pause, "Button_quit_yes",
                        "quit_yes_Pressed", "Button_quit_no", "quit_no_Pressed");

    GameObject& over = DuelStage::overlay(ui, canvas, "GameoverMenu", "panel_frame", {640, 470});
    ui.label(over, "gameoverTitle", {0, 170}, {540, 44}, "Game Over", 36, ink, true);
    ui.label(over, "Text_whoWins", {0, 118}, {560, 50}, "", 38, kWinner, true);
    pauseScript.player1Name = &ui.label(over, "player1Name", {-140, 62}, {260, 36}, "", 28, kBlue, true);
    pauseScript.player2Name = &ui.label(over, "player2Name", {140, 62}, {260, 36}, "", 28, kRed, true);
    ui.label(over, "Text_player1_score", {-140, 20}, {260, 40}, "0", 34, ink, true);
    ui.label(over, "Text_player2_score", {140, 20}, {260, 40}, "0", 34, ink, true);
    ui.label(over, "winsTitle", {0, -22}, {200, 30}, "Wins", 22, ink);
    ui.label(over, "Text_player1Tournament_score", {-140, -22}, {260, 36}, "0", 30, kBlue, true);
    ui.label(over, "Text_player2Tournament_score", {140, -22}, {260, 36}, "0", 30, kRed, true);
    for (auto [name, x, look, op, caption] :
         {std::tuple{"Button_gameover_restart", -190.f, "button_wide_blue", "restartButtonPressed", "Restart"},
          std::tuple{"Button_gameover_home", 0.f, "button_wide", "homeButtonPressed", "Home"},
          std::tuple{"Button_gameover_quit", 190.f, "button_wide_red", "gameover_quit_pressed", "Quit"}})
        DuelStage::wideButton(ui, over, name, {x, -150}, look, pause, op, caption, {0.75f, 0.85f});
    DuelStage::question(ui, canvas, "GameOverQuitMenu", "gameoverQuitTitle", "Quit the game?", pause,
                        "Button_gameover_quit_yes", "gameover_quit_yes", "Button_gameover_quit_no", "gameover_quit_no");
}

// The connection phase: the panel with the name field and the role buttons, its quit button and
// question, and the message box over everything.
void connectionMenus(Scene& scene, GameObject& discovery, GameObject& hostnetObject, myHostnetScript& hostnet) {
    UiBuilder ui(scene);
    GameObject& canvas = ui.canvas("HostnetCanvas", 10);
    const Color ink = DuelStage::kInk;

    // The connection panel covers the window, so that its quit button keeps to the corner.
    GameObject& connect = ui.group(canvas, "Panel_Hostnet", {0, 0}, {1067, 600});
    connect.getComponent<UiRect>()->stretchToWindow = true;
    hostnet.hostnetPanel = &connect;
    GameObject& panel = ui.panel(connect, "Panel_HostnetFrame", {0, -40}, {600, 330}, "panel_frame");
    ui.label(panel, "hostnetTitle", {0, 118}, {520, 44}, "Duel on Wi-Fi", 34, ink, true);
    GameObject& fieldObject = ui.panel(panel, "nameInputField", {0, 50}, {380, 58}, "white_square");
    auto& field = fieldObject.addComponent<InputField>();
    field.placeholder = "Your name";
    field.characterLimit = 16;
    field.fontSize = 28;
    field.alignment = TextAlign::Center;
    hostnet.nameInputField = &field;
    DuelStage::wideButton(ui, panel, "Button_1stPlayer", {-135, -40}, "button_wide_blue", discovery,
                          "onStartServerButtonClick", "1st Player");
    DuelStage::wideButton(ui, panel, "Button_2ndPlayer", {135, -40}, "button_wide_red", discovery,
                          "onClientButtonClick", "2nd Player");
    ui.label(panel, "firstPlayerHint", {-135, -92}, {250, 30}, "Hosts the duel, plays Tovin", 18, ink);
    ui.label(panel, "secondPlayerHint", {135, -92}, {250, 30}, "Joins the duel, plays Murak", 18, ink);

    ui.button(connect, "Button_hostnetQuit", {493, 260}, {56, 56}, "icon_quit", hostnetObject, "button_quit", {}, 28,
              {}, UiAnchor::TopRight);
    GameObject& quit =
        DuelStage::question(ui, canvas, "Panel_HostnetQuit", "hostnetQuitTitle", "Leave this screen?", hostnetObject,
                            "Button_hostnet_quit_yes", "button_quit_yes", "Button_hostnet_quit_no", "button_quit_no");
    hostnet.quitPanel = &quit;

    GameObject& box = ui.panel(canvas, "MessageBox", {0, 200}, {860, 150}, "panel_small");
    hostnet.messageTextBack = &box;
    hostnet.messageText = &ui.label(box, "MessageText", {-20, 0}, {740, 120}, "", 22, ink, true);
    ui.button(box, "Button_msgClose", {398, 43}, {44, 44}, "icon_quit", hostnetObject, "button_msgClose");
    hostnet.button_OK = &DuelStage::wideButton(ui, box, "Button_OK", {0, -95}, "button_wide_blue", hostnetObject,
                                               "button_msgClose", "OK", {0.6f, 0.7f});
}

}  // namespace

void TvM_HostnetScene::build(Scene& scene) {
    // The controller selects no background: the scene shows the first theme's.
    std::vector<GameObject*> backgrounds = DuelStage::cameraAndBackgrounds(scene);
    for (std::size_t i = 1; i < backgrounds.size(); ++i) backgrounds[i]->setActive(false);
    DuelStage::field(scene, "Boundary");
    const DuelStage::Archers archers = DuelStage::archers(scene);
    // The arrows come before the controller: a replayed flight ends in the same frame it arrives.
    DuelStage::tovinArrow(scene, *archers.tovin).addComponent<hostnet_tovinArrow>();
    DuelStage::murakArrow(scene, *archers.murak).addComponent<hostnet_murakArrow>();
    DuelStage::effectsMarkerAndWind(scene);
    DuelStage::sounds(scene);

    // Kept across the change of scene until the front page removes it, with all it opened.
    GameObject& managerObject = scene.createObject(NetworkManager::kObjectName);
    managerObject.setPersistent(true);
    managerObject.addComponent<NetworkManager>().playerFactory = [](Scene& s) -> NetworkPlayer* {
        return &s.createObject("connectionDone").addComponent<connectionDone>();
    };
    GameObject& discovery = scene.createObject("NetworkDiscovery");
    discovery.addComponent<netDiscovery>();

    GameObject& pause = scene.createObject("hostnet_pauseScript");
    auto& pauseScript = pause.addComponent<hostnet_pauseScript>();
    GameObject& variablesObject = scene.createObject("hostnet_sendVariable");
    auto& variables = variablesObject.addComponent<hostnet_sendVariable>();
    scene.createObject("TvM_hostnet").addComponent<TvM_hostnet>();
    GameObject& powerArrows = scene.createObject("hostnet_powerArrow");
    auto& power = powerArrows.addComponent<hostnet_powerArrow>();
    power.tovinArrowSprite = DuelStage::tovinArrowLooks();
    power.murakArrowSprite = DuelStage::murakArrowLooks();
    GameObject& hostnetObject = scene.createObject("myHostnetScript");
    auto& hostnet = hostnetObject.addComponent<myHostnetScript>();
    scene.createObject("AdsManager").addComponent<interstitialAds>();

    UiBuilder ui(scene);
    GameObject& duelCanvas = DuelStage::interface(ui, "DuelCanvas", powerArrows, pause);
    hostnet.gameManager = &duelCanvas;
    for (auto [label, which] :
         {std::pair{"tovinName", &hostnet.player1_name}, std::pair{"murakName", &hostnet.player2_name}})
        if (GameObject* o = scene.find(label)) *which = o->getComponent<Label>();
    duelMenus(ui, duelCanvas, pause, variables, pauseScript);
    connectionMenus(scene, discovery, hostnetObject, hostnet);
}

}  // namespace tvm
