// The online scene's art, in each of its panels and in the duel it plays, is never stretched
// beyond its texture in the art size the window selects.

#include <functional>
#include <string>
#include <vector>

#include "tests/online/RoomnetFixture.h"
#include "tests/platform/render/DrawnArt.h"

using namespace tvm;

namespace {

class RoomnetArt : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RoomnetArt, NoImageIsDrawnLargerThanItsTexture) {
    const auto [w, h] = GetParam();
    Log::setConsole(false);
    // Each entry holds the steps that lead from the name entry, where a new phone starts, to the
    // panel to be measured.
    const struct {
        const char* name;
        std::function<void(RoomPhone&)> open;
    } panels[] = {
        {"name entry", [](RoomPhone&) {}},
        {"quit question", [](RoomPhone& p) { p.press("button_quit"); }},
        {"lobby",
         [](RoomPhone& p) {
             p.typeName("Ana");
             // The room callbacks are called directly, so the panels open without a server's
             // answer.
             p.rooms().onJoinedLobby();
             p.rooms().onRoomListUpdate({{"Bo12", 1, 2, true}, {"Cy34", 1, 2, true}});
         }},
        {"the duel with its chat",
         [](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.press("openChatButton");
         }},
        {"player left",
         [](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.rooms().onPlayerLeftRoom({2, "Bo", false});
             p.press("button_leftPanel_quit");
         }},
        {"game over",
         [](RoomPhone& p) {
             p.rooms().onPlayerEnteredRoom({});
             p.frame();
             p.pause().whoWin = "Ana won!";
             p.pause().gameover();
         }},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.name);
        // A new phone for each panel keeps one panel's state from reaching the next.
        RoomPhone phone("127.0.0.1:1", 1);
        DrawnArt art(phone.engine, w, h, {&phone.ui});
        ASSERT_TRUE(art.ready());
        phone.frame();
        panel.open(phone);
        for (int i = 0; i < 60; ++i) phone.frame();
        // An empty list of blurred images would also result from drawing nothing, so the count has
        // to be checked first.
        EXPECT_GT(art.imagesDrawn(), 0u);
        EXPECT_EQ(art.blurred(), std::vector<std::string>{}) << "in " << art.folder();
        art.writeMeasurement();
    }
    Log::setConsole(true);
}

// The suffix joins width and height with an "x" because a test name may hold only letters, digits
// and underscores; two windows of equal size would clash.
INSTANTIATE_TEST_SUITE_P(Windows, RoomnetArt, ::testing::ValuesIn(DrawnArt::kWindows), [](const auto& p) {
    return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
});

}  // namespace
