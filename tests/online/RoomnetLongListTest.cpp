// The online lobby with more rooms than one frame of the room service holds: the list comes in
// pages, and the lobby lists every room that waits for a player, still connected.

#include <string>

#include "platform/rooms/WireFrame.h"
#include "tests/online/RoomnetFixture.h"
#include "tests/rooms/RawClient.h"

using namespace tvm;

TEST_F(RoomnetTest, ALobbyWithMoreRoomsThanOneFrameHoldsListsThemAll) {
    // 300 rooms that each wait for a second player, from 75 players of four rooms each; each
    // player's connection closes and its place is kept, so each room shows one player.
    constexpr int kRooms = 300;
    for (int made = 0; made < kRooms; made += 4) {
        rooms::test::RawClient c(server->port());
        c.hello("tovin-vs-murak", "maker", myRoomnetScript::kGameVersion);
        std::string burst;
        for (int k = made; k < made + 4; ++k) {
            rooms::wire::ClientMessage m;
            auto* j = m.mutable_join_or_create();
            j->set_room("Waiting player number " + std::to_string(k));
            j->mutable_options()->set_listed(true);
            j->mutable_options()->set_open(true);
            j->mutable_options()->set_max_players(2);
            j->mutable_options()->set_player_ttl_ms(300000);
            j->mutable_options()->set_empty_room_ttl_ms(300000);
            burst += rooms::encodeFrame(m);
        }
        c.sendBytes(burst);
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(c.nextOf(rooms::wire::ServerMessage::kRoomJoined).has_value()) << made;
    }
    toLobby(*ravi, "Ravi");
    ASSERT_TRUE(until([&] { return ravi->rooms().roomButtonList.size() == static_cast<std::size_t>(kRooms); }))
        << ravi->rooms().roomButtonList.size() << " rooms listed; " << ravi->message();
    EXPECT_TRUE(ravi->rooms().roomClient().isConnected());
    EXPECT_EQ(ravi->message(), myRoomnetScript::kRoomsText);
    EXPECT_FALSE(ravi->shown("Button_createRoom"));
    // Its first and last rooms are among the buttons, labelled with their names.
    bool first = false, last = false;
    for (Button* b : ravi->rooms().roomButtonList) {
        const std::string label = b->label() ? b->label()->text() : "";
        first = first || label == "Waiting player number 0";
        last = last || label == "Waiting player number 299";
    }
    EXPECT_TRUE(first && last);
}
