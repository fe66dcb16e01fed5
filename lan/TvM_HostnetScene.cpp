/*
 * Builds the local-network duel as one scene holding both of its phases: the connection screen,
 * where a player enters a name and picks a role, and the duel itself. The world and the script
 * objects are made first and the interface last, because the buttons and menus are wired to those
 * objects. The myHostnetScript component ties the phases together: connectionMenus fills in its
 * panel, field and message pointers, and build gives it the duel's canvas.
 */
#include "lan/TvM_HostnetScene.h"

#include <string>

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
    ui.label(panel, "hostnetTitle", {0, 108}, {520, 44}, "Duel on Wi-Fi", 34, ink, true);
    GameObject& fieldObject = ui.panel(panel, "nameInputField", {0, 50}, {380, 58}, "input_field");
    auto& field = fieldObject.addComponent<InputField>();
    field.placeholder = "Your name";
    field.characterLimit = 16;
    field.fontSize = 28;
    field.alignment = TextAlign::Center;
    hostnet.nameInputField = &field;
    // Both role buttons call an operation by name on the discovery object, while the other buttons
    // of these menus call hostnetObject. The text must change together with the operation's name.
    DuelStage::wideButton(ui, panel, "Button_1stPlayer", {-135, -40}, "button_wide_blue", discovery,
                          "onStartServerButtonClick", "1st Player");
    DuelStage::wideButton(ui, panel, "Button_2ndPlayer", {135, -40}, "button_wide_red", discovery,
                          "onClientButtonClick", "2nd Player");
    ui.label(panel, "firstPlayerHint", {-135, -92}, {250, 30}, "Hosts the duel, plays Tovin", 18, ink);
    ui.label(panel, "secondPlayerHint", {135, -92}, {250, 30}, "Joins the duel, plays Murak", 18, ink);

    // Measured from the centre of the 1067 by 600 panel, the button's right edge is at 493 + 28 =
    // 521 of 533.5 and its top at 260 + 28 = 288 of 300, leaving about 12 units on both sides.
    ui.button(connect, "Button_hostnetQuit", {493, 260}, {56, 56}, "icon_quit", hostnetObject, "button_quit", {}, 28,
              {}, UiAnchor::TopRight);
    GameObject& quit =
        DuelStage::question(ui, canvas, "Panel_HostnetQuit", "hostnetQuitTitle", "Leave this screen?", hostnetObject,
                            "Button_hostnet_quit_yes", "button_quit_yes", "Button_hostnet_quit_no", "button_quit_no");
    hostnet.quitPanel = &quit;

    // Narrow enough to stay clear of the power arrows in the top corners at every screen shape.
    GameObject& box = ui.panel(canvas, "MessageBox", {0, 200}, {680, 150}, "panel_small");
    hostnet.messageTextBack = &box;
    // Shifted left to clear the close button: the text ends at -25 + 250 = 225 and the button
    // begins at 250 - 22 = 228. Widening either one makes them overlap.
    hostnet.messageText = &ui.label(box, "MessageText", {-25, 0}, {500, 100}, "", 22, ink, true);
    ui.button(box, "Button_msgClose", {250, 27}, {44, 44}, "icon_close", hostnetObject, "button_msgClose");
    // Runs the same operation as the close button. The box reaches 75 below its centre, so this
    // button, centred 95 below, hangs under the frame.
    hostnet.button_OK = &DuelStage::wideButton(ui, box, "Button_OK", {0, -95}, "button_wide_blue", hostnetObject,
                                               "button_msgClose", "OK", {0.6f, 0.7f});
}

}  // namespace

void TvM_HostnetScene::build(Scene& scene) {
    DuelStage::networkedWorld<hostnet_tovinArrow, hostnet_murakArrow>(scene);

    // Kept across the change of scene until the front page removes it, with all it opened.
    GameObject& managerObject = scene.createObject(NetworkManager::kObjectName);
    managerObject.setPersistent(true);
    auto& manager = managerObject.addComponent<NetworkManager>();
    // The factory captures nothing and builds in the scene it is handed, because the manager
    // outlives this scene and a captured reference to it would dangle.
    manager.playerFactory = [](Scene& s) -> NetworkPlayer* {
        return &s.createObject("connectionDone").addComponent<connectionDone>();
    };
    connectionDone::registerHandlers(manager);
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
    GameObject& duelCanvas =
        DuelStage::networkInterface(ui, powerArrows, pause, hostnet.player1_name, hostnet.player2_name);
    // Despite the field's name, this is the canvas of the duel's interface, not the NetworkManager
    // object.
    hostnet.gameManager = &duelCanvas;
    DuelStage::networkMenus(ui, duelCanvas, pause, variables, pauseScript);
    connectionMenus(scene, discovery, hostnetObject, hostnet);
}

}  // namespace tvm
