// Every panel of the online scene, at both window shapes we check: texts fit their rectangles and
// stay inside the frames they sit on, and buttons inside their panels.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/SdlRenderBackend.h"
#include "tests/online/RoomnetFixture.h"
#include "tests/platform/ui/InterfaceFit.h"

using namespace tvm;

// Drives the online scene through its panels on a single phone and measures the layout of each.
// The test parameter is a window width and height, used both for the offscreen backend that
// supplies the fonts and for the phone's screen. No room server is started: the openers call the
// room callbacks themselves and press operations by name. Each panel gets a new phone, so no state
// carries over from the one before.
class RoomnetFit : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RoomnetFit, EveryPanelFitsItsFrames) {
    const auto [w, h] = GetParam();
    auto fonts = SdlRenderBackend::offscreen(w, h, SdlRenderBackend::defaultAssetDir());
    ASSERT_NE(fonts, nullptr);
    Log::setConsole(false);
    const std::string longest(16, 'W');
    const struct {
        const char* name;
        const char* shows;
        // Some openers capture the long name by reference, so it must outlive this table.
        std::function<void(RoomPhone&)> open;
    } panels[] = {
        {"name entry", "Panel_RoomnetConnect", [](RoomPhone&) {}},
        {"quit question", "Panel_RoomnetQuit", [](RoomPhone& p) { p.press("button_quit"); }},
        {"lobby", "Panel_RoomnetLobby",
         [&](RoomPhone& p) {
             p.typeName(longest);
             p.rooms().onJoinedLobby();
             // Room names end in a number of up to 9998, so this one has the full 20 characters.
             // Both rooms hold one player, as only such rooms are listed.
             p.rooms().onRoomListUpdate({{longest + "9998", 1, 2, true}, {"Bo12", 1, 2, true}});
         }},
        {"message with OK", "Button_OK",
         [](RoomPhone& p) {
             p.rooms().messageBoxFunction(
                 "Couldn't join due to the room is full and closed for new players return code: 32765", true);
         }},
        {"the duel with its chat", "ChatBox",
         [&](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.press("openChatButton");
             p.find("MyChat")->getComponent<Label>()->setText(longest + ": " + std::string(60, 'w'));
             // A chat line of 78 characters: 16 of name, 2 of separator and 60 of text.
             p.find("HisChat")->getComponent<Label>()->setText(longest + ": " + std::string(60, 'W'));
         }},
        {"player left", "PlayerLeftPanel",
         [&](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.rooms().onPlayerLeftRoom({2, longest, false});
         }},
        {"quit over the player-left panel", "LeftPanelQuitMenu",
         [&](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.rooms().onPlayerLeftRoom({2, longest, false});
             p.press("button_leftPanel_quit");
         }},
        {"the other paused", "PausedPanel",
         [&](RoomPhone& p) {
             p.rooms().masterPlayer = rooms::RoomPlayer{1, "Ana", true};
             p.rooms().onPlayerEnteredRoom({});
             p.frame();
             p.variables().pausePressed = 1;
         }},
        {"game over", "GameoverMenu",
         [&](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.frame();
             // Set before the game-over call, giving a 21-character line.
             p.pause().whoWin = longest + " won!";
             p.pause().gameover();
         }},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        RoomPhone phone("127.0.0.1:1", 1);
        // The constructor has already run a frame at the earlier size, so another follows before
        // the panel opens.
        phone.engine.setScreenSize(w, h);
        phone.frame();
        panel.open(phone);
        phone.frame();
        phone.frame();
        // Without this check, a panel that failed to open could pass by having the previous screen
        // measured.
        EXPECT_TRUE(phone.shown(panel.shows)) << panel.shows;
        // Comparing with an empty list makes a failure print the problems found.
        EXPECT_EQ(InterfaceFit::problems(phone.ui, *fonts), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoomnetFit, ::testing::Values(std::pair{1067, 600}, std::pair{2400, 1080}),
                         [](const auto& shape) {
                             // Test names allow only letters, digits and underscores, hence
                             // 1067x600.
                             return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second);
                         });
