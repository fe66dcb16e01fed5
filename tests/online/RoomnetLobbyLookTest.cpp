// How the lobby looks to a player: its board is as tall as what it holds (no empty board under one
// room), long lists scroll inside it on screen, and a room that waits for its second player shows
// it with a lamp that keeps pulsing.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "tests/online/RoomnetFixture.h"

using namespace tvm;

namespace {

float bottomOf(const PixelRect& r) { return r.center.y - r.size.y / 2; }
float topOf(const PixelRect& r) { return r.center.y + r.size.y / 2; }

std::vector<rooms::RoomInfo> waitingRooms(int n) {
    std::vector<rooms::RoomInfo> out;
    for (int i = 0; i < n; ++i) out.push_back({"Room" + std::to_string(100 + i), 1, 2, true});
    return out;
}

struct LobbyCase {
    const char* what;
    std::function<void(RoomPhone&)> open;
};

const LobbyCase kLobbies[] = {
    {"no rooms", [](RoomPhone& p) { p.rooms().onRoomListUpdate({}); }},
    {"one room", [](RoomPhone& p) { p.rooms().onRoomListUpdate(waitingRooms(1)); }},
    {"three rooms", [](RoomPhone& p) { p.rooms().onRoomListUpdate(waitingRooms(3)); }},
    {"a long list", [](RoomPhone& p) { p.rooms().onRoomListUpdate(waitingRooms(12)); }},
    {"one's own room waiting",
     [](RoomPhone& p) {
         p.rooms().onRoomListUpdate({});
         p.rooms().roomName = "Ana417";
         p.rooms().onCreatedRoom();
     }},
    // As after a join turned down because the room had filled: the create button is back.
    {"the create button shown again with rooms listed",
     [](RoomPhone& p) {
         p.rooms().onRoomListUpdate(waitingRooms(2));
         p.find("Button_createRoom")->setActive(true);
     }},
};

RoomPhone& inLobby(std::unique_ptr<RoomPhone>& phone, int w, int h) {
    phone = std::make_unique<RoomPhone>("127.0.0.1:1", 1);
    phone->engine.setScreenSize(w, h);
    phone->typeName("Ana");
    phone->rooms().onJoinedLobby();
    return *phone;
}

class LobbyLook : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LobbyLook, TheBoardIsAsTallAsWhatItHolds) {
    const auto [w, h] = GetParam();
    Log::setConsole(false);
    const float scale = std::min(float(w) / 1067, float(h) / 600);
    // The board's rim and a row's breath of parchment below the last thing on it.
    const float kMostBelow = 72 * scale;
    for (const LobbyCase& lobby : kLobbies) {
        SCOPED_TRACE(lobby.what);
        std::unique_ptr<RoomPhone> owner;
        RoomPhone& p = inLobby(owner, w, h);
        lobby.open(p);
        p.frame();
        p.frame();
        const auto board = p.ui.screenRectOf(*p.find("Panel_RoomnetLobby"));
        const auto list = p.ui.screenRectOf(*p.find("RoomList"));
        ASSERT_TRUE(board && list);
        // The lowest thing the board shows: the create button, or the last room in the list's view.
        float lowest = topOf(*board);
        if (p.shown("Button_createRoom"))
            lowest = std::min(lowest, bottomOf(*p.ui.screenRectOf(*p.find("Button_createRoom"))));
        int listed = 0;
        for (Transform* item : p.find("RoomList")->transform().children())
            if (item->gameObject().activeInHierarchy())
                if (const auto r = p.ui.screenRectOf(item->gameObject())) {
                    ++listed;
                    lowest = std::min(lowest, std::max(bottomOf(*r), bottomOf(*list)));
                }
        EXPECT_GE(lowest, bottomOf(*board)) << "the board ends above what it shows";
        EXPECT_LE(lowest - bottomOf(*board), kMostBelow) << "empty board below the rooms (" << listed << " listed)";
        EXPECT_GE(bottomOf(*board), 0.f) << "the board runs off the screen";
        const ScrollList* scroll = p.find("RoomList")->getComponent<ScrollList>();
        if (listed > 4) {
            EXPECT_GT(scroll->maxScroll(), 0.f) << "a long list scrolls";
        }
    }
}

TEST_P(LobbyLook, AWaitingRoomShowsALampThatPulses) {
    const auto [w, h] = GetParam();
    Log::setConsole(false);
    for (const LobbyCase* lobby : {&kLobbies[1], &kLobbies[4]}) {
        SCOPED_TRACE(lobby->what);
        std::unique_ptr<RoomPhone> owner;
        RoomPhone& p = inLobby(owner, w, h);
        lobby->open(p);
        GameObject* room = nullptr;
        for (Transform* item : p.find("RoomList")->transform().children())
            if (item->gameObject().activeInHierarchy()) room = &item->gameObject();
        ASSERT_NE(room, nullptr);
        GameObject* glow = room->findChild("WaitingLamp/LampGlow");
        ASSERT_NE(glow, nullptr) << "no lamp on the waiting room";
        float least = 2, most = -1, smallest = 1e9f, largest = 0;
        for (int frame = 0; frame < 120; ++frame) {
            p.frame();
            ASSERT_TRUE(glow->activeInHierarchy());
            const auto r = p.ui.screenRectOf(*glow);
            ASSERT_TRUE(r);
            const float a = glow->getComponent<Image>()->color.a;
            least = std::min(least, a);
            most = std::max(most, a);
            smallest = std::min(smallest, r->size.x);
            largest = std::max(largest, r->size.x);
        }
        // Within two seconds the glow swells and fades, and comes back.
        EXPECT_GT(most - least, 0.3f);
        EXPECT_GT(largest, smallest * 1.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyLook,
                         ::testing::Values(std::pair{1067, 600}, std::pair{800, 600}, std::pair{2400, 1080}),
                         [](const auto& shape) {
                             return std::to_string(shape.param.first) + "x" + std::to_string(shape.param.second);
                         });

}  // namespace
