/*
 * Builds the online duel's scene: the world, the objects that run the duel and the rooms, and
 * three canvases of interface. Components are wired together here by storing pointers to the built
 * widgets in their public fields, while buttons hold a target object and the name of an operation
 * on it. The order of building matters, because some steps read pointers that earlier ones filled
 * in, and widgets built later are meant to lie over earlier ones. The chat and menus belong to the
 * duel canvas, the connection screens and messages to canvases of their own.
 */
#include "online/TvM_RoomnetScene.h"

#include <string>

#include "duel/DuelStage.h"
#include "online/LobbyBoard.h"
#include "online/SendVariable.h"
#include "online/TvM_roomnet.h"
#include "online/WaitingLamp.h"
#include "online/murakArrow_roomnet.h"
#include "online/myRoomnetScript.h"
#include "online/pauseScript_roomnet.h"
#include "online/powerArrow_roomnet.h"
#include "online/tovinArrow_roomnet.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiRect.h"
#include "social/interstitialAds.h"

namespace tvm {
namespace {

// Chat colours: blue for this player's line, red for the other's.
const Color kPlayerInk = Color::rgb255(36, 78, 160);
const Color kOtherInk = Color::rgb255(160, 30, 30);

// Makes a panel and puts an InputField on it. The component is returned rather than its object, so
// callers can store its address straight in a field.
InputField& inputField(UiBuilder& ui, GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& placeholder, int limit, float fontSize, TextAlign align) {
    GameObject& o = ui.panel(parent, name, at, size, "input_field");
    auto& field = o.addComponent<InputField>();
    field.placeholder = placeholder;
    field.characterLimit = limit;
    field.fontSize = fontSize;
    field.alignment = align;
    return field;
}

// The chat: a button beside the pause and quit buttons opens a box under the readout with the
// last line each player sent, a line to type in and its send and close buttons.
void chat(UiBuilder& ui, GameObject& canvas, GameObject& variablesObject, SendVariable& variables) {
    // The target is the SendVariable object, so the operation names here and below have to be
    // those of SendVariable::declareOperations().
    ui.button(canvas, "Button_chat", {230, 190}, {56, 56}, "icon_chat", variablesObject, "openChatButton");
    GameObject& box = ui.panel(canvas, "ChatBox", {0, 10}, {760, 270}, "panel_small");
    // A dialog of its own: a panel opened over it (pause, the other player gone) hides it meanwhile.
    box.getComponent<Panel>()->modal = true;
    variables.chatBox = &box;
    variables.hisChat = &ui.label(box, "HisChat", {-20, 48}, {560, 62}, "", 16, kOtherInk, true, TextAlign::Left);
    variables.myChat = &ui.label(box, "MyChat", {-20, -16}, {560, 62}, "", 16, kPlayerInk, true, TextAlign::Left);
    // The limit is the one plainChatLine() applies on sending, so what the field accepts is not
    // cut afterwards.
    variables.chatInput = &inputField(ui, box, "ChatInput", {-80, -70}, {440, 40}, "Say something",
                                      SendVariable::kChatLimit, 20, TextAlign::Left);
    DuelStage::wideButton(ui, box, "Button_chatSend", {230, -70}, "button_wide_blue", variablesObject, "sendTextButton",
                          "Send", {0.6f, 0.72f});
    ui.button(box, "Button_chatClose", {290, 70}, {36, 36}, "icon_close", variablesObject, "closeChatButton");
    // Starts closed; openChatButton() opens it, and so does a received line in
    // SendVariable::update().
    box.setActive(false);
}

// The connection screens: name entry, the lobby with the room list, the quit button and question.
void connectionScreens(UiBuilder& ui, GameObject& canvas, GameObject& target, myRoomnetScript& rooms) {
    const Color ink = DuelStage::kInk;
    GameObject& screens = ui.group(canvas, "Panel_Roomnet", {0, 0}, {1067, 600});
    // The quit button at the end of this function is anchored to this group's top right corner, so
    // the group has to follow the window for the button to stay in the window's corner.
    screens.getComponent<UiRect>()->stretchToWindow = true;
    rooms.roomnetPanel = &screens;

    GameObject& connect = ui.panel(screens, "Panel_RoomnetConnect", {0, -50}, {600, 330}, "panel_frame");
    rooms.roomnetConnectPanel = &connect;
    ui.label(connect, "roomnetTitle", {0, 104}, {520, 44}, "Duel online", 34, ink, true);
    rooms.nameInputField =
        &inputField(ui, connect, "nameInputField", {0, 46}, {380, 58}, "Your name", 16, 28, TextAlign::Center);
    DuelStage::wideButton(ui, connect, "Button_start", {0, -36}, "button_wide_blue", target, "onClick_ConnectToRoomnet",
                          "Start");
    ui.label(connect, "roomnetHint", {0, -96}, {500, 30}, "The player who makes the room plays Tovin", 18, ink);

    // The lobby's board: as tall as what it lists (LobbyBoard places everything on it each frame).
    GameObject& lobby = ui.panel(screens, "Panel_RoomnetLobby", {0, -85}, {720, 370}, "lobby_board");
    rooms.roomnetLobbyPanel = &lobby;
    // The board overwrites the y positions given below and the heights of the panel and the list;
    // the x positions and widths stay. With the create button and three rooms, the list takes 3 *
    // 60 + 2 * 8 + 2 * 6 = 208 and the board 96 + 64 + 208 + 48 = 416, so its centre lies at 112 -
    // 208 = -96.
    auto& board = lobby.addComponent<LobbyBoard>();
    // The strips' height of 56 must equal kCapHeight in LobbyBoard.cpp, which centres each strip
    // half of that, 28, inside its end of the board.
    board.topCap = &ui.image(lobby, "LobbyBoardTop", {0, 0}, {720, 56}, "lobby_board_top");
    board.bottomCap = &ui.image(lobby, "LobbyBoardBottom", {0, 0}, {720, 56}, "lobby_board_bottom");
    rooms.hiText = &ui.label(lobby, "hiText", {0, 122}, {560, 44}, "", 32, ink, true);
    board.greeting = &rooms.hiText->gameObject();
    GameObject& create = DuelStage::wideButton(ui, lobby, "Button_createRoom", {0, 72}, "button_wide_blue", target,
                                               "OnClick_CreateRoom", "Create room");
    rooms.createRoomButton = create.getComponent<Button>();
    // The board looks at whether this object is active: hiding the button also gives up its row of
    // 64, and the list moves up.
    board.createButton = &create;
    GameObject& list = ui.group(lobby, "RoomList", {0, -50}, {600, 180});
    list.addComponent<ScrollList>();
    rooms.ScrollContent = &list;
    board.list = &list;
    // A room waiting for its second player: a plaque with its name and a lamp that glows on.
    GameObject& roomButton = ui.button(list, "roomNameButton", {0, 0}, {560, LobbyBoard::kRowHeight}, "room_card",
                                       target, "OnClick_JoinRoom", " ", 24, ink);
    // The row above is built at LobbyBoard::kRowHeight because the board works out the list's
    // height from that constant, not from the rows themselves. Another height here would leave the
    // list too short or too long.
    rooms.roomNameButton = roomButton.getComponent<Button>();
    // The player's own room, shown on it while it waits, is not for tapping but reads in full.
    rooms.roomNameButton->fadesWhenDisabled = false;
    // The card is 560 wide, so its left edge is at -280; the lamp, 44 wide and centred at -247,
    // spans -269 to -225 and stays 11 clear of that edge.
    GameObject& lamp = ui.group(roomButton, "WaitingLamp", {-247, -1}, {44, 44});
    lamp.addComponent<WaitingLamp>();
    // The glow is built before the body so that the body lies over it.
    ui.image(lamp, "LampGlow", {0, 1}, {54, 54}, "lamp_glow");
    ui.image(lamp, "LampBody", {0, 0}, {28, 38}, "lamp_waiting");

    // In a group of 1067 by 600 the corner is at (533.5, 300), which puts the button's centre
    // about 40 in from both edges.
    ui.button(screens, "Button_roomnetQuit", {493, 260}, {56, 56}, "icon_quit", target, "button_quit", {}, 28, {},
              UiAnchor::TopRight);
}

// The panel shown while a phone is away, with its quit question, the message box, and the
// connection screens' quit question over all.
void leftPanelAndMessages(UiBuilder& ui, GameObject& canvas, GameObject& target, myRoomnetScript& rooms) {
    const Color ink = DuelStage::kInk;
    GameObject& left = DuelStage::overlay(ui, canvas, "PlayerLeftPanel", "panel_frame", {680, 330});
    rooms.playerLeftPanel = &left;
    rooms.leftPlayer = &ui.label(left, "leftPlayer", {0, 40}, {500, 130}, "", 24, ink, true);
    // Three buttons share this row at -200, 0 and 200, hence the narrower scale given to each.
    DuelStage::wideButton(ui, left, "Button_leftRoom_restart", {-200, -90}, "button_wide_blue", target,
                          "button_leftRoom_restart", "New room", {0.8f, 0.85f});
    DuelStage::wideButton(ui, left, "Button_leftRoom_home", {0, -90}, "button_wide", target, "button_leftRoom_home",
                          "Home", {0.8f, 0.85f});
    DuelStage::wideButton(ui, left, "Button_leftPanel_quit", {200, -90}, "button_wide_red", target,
                          "button_leftPanel_quit", "Quit", {0.8f, 0.85f});
    ui.button(left, "Button_leftPanelBack", {270, 108}, {40, 40}, "icon_back", target, "playerLeftPanelBack");
    // Built after the panel it belongs to, so that the question lies over it.
    rooms.leftPanelQuitMenu = &DuelStage::question(
        ui, canvas, "LeftPanelQuitMenu", "leftPanelQuitTitle", "Quit the game?", target, "Button_leftPanelQuit_yes",
        "button_leftPanelQuit_yes", "Button_leftPanelQuit_no", "button_leftPanelQuit_no");

    // At y 205 with a height of 170 the box reaches down to 120, which leaves 8 pixels above the
    // lobby board's top edge at LobbyBoard::topY, 112. Moving or enlarging the box means changing
    // topY too.
    GameObject& box = ui.panel(canvas, "MessageBox", {0, 205}, {860, 170}, "panel_small");
    rooms.messageTextBack = &box;
    rooms.messageText = &ui.label(box, "MessageText", {0, 18}, {700, 80}, "", 22, ink, true);
    rooms.button_OK = &DuelStage::wideButton(ui, box, "Button_OK", {0, -38}, "button_wide_blue", target,
                                             "button_msgClose", "OK", {0.6f, 0.7f});
    // The quit question goes over everything, the message box included.
    rooms.quitPanel =
        &DuelStage::question(ui, canvas, "Panel_RoomnetQuit", "roomnetQuitTitle", "Leave this screen?", target,
                             "Button_roomnet_quit_yes", "button_quit_yes", "Button_roomnet_quit_no", "button_quit_no");
}

}  // namespace

void TvM_RoomnetScene::build(Scene& scene) {
    // The returned objects are handed to myRoomnetScript below as its duelWorld.
    const std::vector<GameObject*> markerAndWind =
        DuelStage::networkedWorld<tovinArrow_roomnet, murakArrow_roomnet>(scene);

    GameObject& pause = scene.createObject("pauseScript_roomnet");
    auto& pauseScript = pause.addComponent<pauseScript_roomnet>();
    GameObject& variablesObject = scene.createObject("SendVariable");
    auto& variables = variablesObject.addComponent<SendVariable>();
    // Calls find their object on the other phone by this number, so both phones must build the
    // scene with the same ids, and SendVariable and powerArrow_roomnet need different ones.
    variables.viewId = 1;
    // The message layer starts when the duel begins and shows it.
    variablesObject.setActive(false);
    scene.createObject("TvM_roomnet").addComponent<TvM_roomnet>();
    GameObject& powerArrows = scene.createObject("powerArrow_roomnet");
    auto& power = powerArrows.addComponent<powerArrow_roomnet>();
    power.viewId = 2;
    power.tovinArrowSprite = DuelStage::tovinArrowLooks();
    power.murakArrowSprite = DuelStage::murakArrowLooks();
    GameObject& roomsObject = scene.createObject("myRoomnetScript");
    auto& rooms = roomsObject.addComponent<myRoomnetScript>();
    rooms.sendVariable = &variablesObject;
    rooms.duelWorld = markerAndWind;
    scene.createObject("AdsManager").addComponent<interstitialAds>();

    UiBuilder ui(scene);
    // The two name labels are received through the SendVariable fields passed here; its start()
    // writes "You" and the other player's nickname into them.
    GameObject& duelCanvas =
        DuelStage::networkInterface(ui, powerArrows, pause, variables.player1_name, variables.player2_name);
    rooms.gameManager = &duelCanvas;
    // Built before the menus, so that the pause panels open over the chat box.
    chat(ui, duelCanvas, variablesObject, variables);
    DuelStage::networkMenus(ui, duelCanvas, pause, variables, pauseScript);
    // This copies a pointer, so it has to come after networkMenus(), which is handed variables and
    // builds the menus.
    pauseScript.otherPlayerPausedText = variables.pausePanelText;

    GameObject& roomsCanvas = ui.canvas("RoomnetCanvas", 10);
    connectionScreens(ui, roomsCanvas, roomsObject, rooms);
    // The higher number puts this canvas above the connection screens at 10, so messages and quit
    // questions cover the lobby.
    GameObject& topCanvas = ui.canvas("RoomnetMessageCanvas", 20);
    leftPanelAndMessages(ui, topCanvas, roomsObject, rooms);
}

}  // namespace tvm
