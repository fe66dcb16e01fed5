// The online scene's connection and lobby against a real room server: names, the room list and
// its filter, creating and joining rooms, the back key and the ways out.

#include <string>
#include <vector>

#include "platform/rooms/RoomClient.h"
#include "tests/online/RoomnetFixture.h"

using namespace tvm;

namespace {

// Another player of the same game, straight on the room service.
struct OtherClient : rooms::RoomListener {
    rooms::RoomClient client;
    bool joined = false;
    explicit OtherClient(const std::string& address, const std::string& nickname) {
        rooms::RoomClient::Settings s;
        s.address = address;
        client.setNickname(nickname);
        client.setGameVersion(myRoomnetScript::kGameVersion);
        client.connect(s);
    }
    void onJoinedRoom() override { joined = true; }
    void poll() { client.poll(*this); }
};

std::vector<std::string> roomLabels(myRoomnetScript& rooms) {
    std::vector<std::string> out;
    for (Button* b : rooms.roomButtonList) out.push_back(b->label() ? b->label()->text() : "");
    return out;
}

}  // namespace

TEST_F(RoomnetTest, NamesOfOneCharacterAreRefusedAndOfTwoAccepted) {
    const struct {
        const char* name;
        bool connects;
    } cases[] = {{"", false}, {"A", false}, {"\xC3\x89", false}, {"Al", true}, {"\xC3\x89l", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ana = std::make_unique<RoomPhone>(server->address(), 11);
        ana->frame();
        EXPECT_EQ(ana->rooms().whereIam, "inRoomnetConnectStillNoButtonPressed");
        EXPECT_EQ(ana->message(), myRoomnetScript::kEnterNameText);
        ana->typeName(c.name);
        ana->press("onClick_ConnectToRoomnet");
        EXPECT_EQ(ana->rooms().whereIam, "inRoomnetConnect");
        if (c.connects) {
            EXPECT_EQ(ana->message(), myRoomnetScript::kConnectingText);
            ASSERT_TRUE(until([&] { return ana->shown("Panel_RoomnetLobby"); }));
            EXPECT_EQ(ana->text("hiText"), std::string("Hi ") + c.name + "!");
            EXPECT_EQ(ana->rooms().roomClient().nickname(), c.name);
        } else {
            EXPECT_EQ(ana->message(), myRoomnetScript::kNameTooShortText);
            settle(10);
            EXPECT_FALSE(ana->rooms().roomClient().isConnected());
        }
        // Either way the back key now opens the quit question.
        ana->back();
        ana->frame();
        EXPECT_EQ(ana->rooms().whereIam, "inQuitMenu");
        EXPECT_TRUE(ana->shown("Panel_RoomnetQuit"));
    }
}

TEST_F(RoomnetTest, StartPressedWhileConnectedOnlyChangesTheMenuState) {
    toLobby(*ana, "Ana");
    ana->press("button_quit");
    ana->press("button_quit_no");
    const std::string shownBefore = ana->message();
    ana->rooms().whereIam = "inQuitMenu";
    ana->press("onClick_ConnectToRoomnet");
    EXPECT_EQ(ana->rooms().whereIam, "inRoomnetConnect");
    EXPECT_EQ(ana->message(), shownBefore);
    settle(10);
    EXPECT_TRUE(ana->rooms().roomClient().isConnected());
    EXPECT_TRUE(ana->shown("Panel_RoomnetLobby"));
}

// Only rooms with exactly one player, and never the player's own, are offered; the message says
// which case it is, and the create-room button goes only when there is a room to join.
TEST_F(RoomnetTest, TheRoomListLeavesOutOwnEmptyAndFullRoomsAndSaysSo) {
    OtherClient full1(server->address(), "Ful"), full2(server->address(), "Fuller"), lone(server->address(), "Lone");
    rooms::RoomOptions options;
    options.maxPlayers = 2;
    options.playerTtlMs = 60000;
    options.emptyRoomTtlMs = 60000;
    auto pollAll = [&] {
        for (OtherClient* c : {&full1, &full2, &lone}) c->poll();
    };
    ASSERT_TRUE(until([&] {
        pollAll();
        return full1.client.isConnected() && full2.client.isConnected() && lone.client.isConnected();
    }));
    // Ana's own room, kept while she has left it.
    toLobby(*ana, "Ana");
    ana->press("OnClick_CreateRoom");
    ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
    ana->rooms().roomClient().leaveRoom(true);
    ASSERT_TRUE(until([&] { return !ana->rooms().roomClient().inRoom(); }));
    // A full room and an empty one.
    full1.client.joinOrCreateRoom("FullRoom", options);
    ASSERT_TRUE(until([&] {
        pollAll();
        return full1.joined;
    }));
    full2.client.joinRoom("FullRoom");
    lone.client.joinOrCreateRoom("EmptyRoom", options);
    ASSERT_TRUE(until([&] {
        pollAll();
        return full2.joined && lone.joined;
    }));
    lone.client.leaveRoom(false);

    // Ravi sees Ana's room only; Ana, back in the lobby's list, sees none of them.
    toLobby(*ravi, "Ravi");
    ASSERT_TRUE(until([&] {
        pollAll();
        return roomLabels(ravi->rooms()) == std::vector<std::string>{ana->rooms().roomName};
    }));
    EXPECT_EQ(ravi->message(), myRoomnetScript::kRoomsText);
    EXPECT_FALSE(ravi->shown("Button_createRoom"));

    ASSERT_TRUE(until([&] {
        pollAll();
        return ana->message() == myRoomnetScript::kNoRoomsText;
    })) << ana->message();
    EXPECT_TRUE(ana->rooms().roomButtonList.empty());
}

TEST_F(RoomnetTest, ASecondListUpdateReplacesTheFirst) {
    toLobby(*ravi, "Ravi");
    myRoomnetScript& r = ravi->rooms();
    // The server's own first list (no rooms) comes first.
    ASSERT_TRUE(until([&] { return ravi->message() == myRoomnetScript::kNoRoomsText; }));
    r.onRoomListUpdate({{"Ana12", 1, 2, true}, {"Bo7", 1, 2, true}});
    const std::vector<Button*> first = r.roomButtonList;
    ASSERT_EQ(roomLabels(r), (std::vector<std::string>{"Ana12", "Bo7"}));
    r.onRoomListUpdate({{"Cy3", 1, 2, true}});
    EXPECT_EQ(roomLabels(r), std::vector<std::string>{"Cy3"});
    ravi->frame();
    for (Button* b : first) {
        bool stillThere = false;
        for (Component* c : ravi->engine.scene().components()) stillThere = stillThere || c == b;
        EXPECT_FALSE(stillThere);
    }
    GameObject* copy = ravi->engine.scene().find("roomNameButton (copy)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<Button>(), r.roomButtonList[0]);
    EXPECT_FALSE(ravi->shown("Button_createRoom"));
    // The last room is gone: the lobby says to make one, and its button is back to make it.
    r.onRoomListUpdate({});
    EXPECT_TRUE(r.roomButtonList.empty());
    EXPECT_EQ(ravi->message(), myRoomnetScript::kNoRoomsText);
    EXPECT_TRUE(ravi->shown("Button_createRoom"));
}

TEST_F(RoomnetTest, TheRoomNameIsTheNameAndANumberAndTheSameNameAndNumberJoinsTheRoom) {
    // Seeded alike, both phones draw the same room number.
    ravi = std::make_unique<RoomPhone>(server->address(), 11);
    toLobby(*ana, "Ana");
    ana->press("OnClick_CreateRoom");
    EXPECT_EQ(ana->message(), myRoomnetScript::kCreatingText);
    ASSERT_TRUE(until([&] { return ana->message() == myRoomnetScript::kCreatedText; }));
    const std::string name = ana->rooms().roomName;
    ASSERT_EQ(name.substr(0, 3), "Ana");
    const int number = std::stoi(name.substr(3));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 9998);
    EXPECT_EQ(ana->text("roomNameButton_Text"), name);
    EXPECT_FALSE(ana->shown("Button_createRoom"));
    EXPECT_EQ(ana->rooms().whereIam, "inRoomnetConnect") << "the creator waits for the second player";

    toLobby(*ravi, "Ana");
    ravi->rooms().OnClick_CreateRoom();
    EXPECT_EQ(ravi->rooms().roomName, name);
    ASSERT_TRUE(until([&] { return ana->rooms().whereIam == "inGame" && ravi->rooms().whereIam == "inGame"; }));
    EXPECT_TRUE(ana->rooms().ownsSide(DuelSide::Tovin));
    EXPECT_TRUE(ravi->rooms().ownsSide(DuelSide::Murak));
    // Two players of the same name are two players.
    EXPECT_EQ(ana->rooms().roomClient().playerList().size(), 2u);
}

TEST_F(RoomnetTest, AJoinWhileInARoomLeavesThatRoomFirst) {
    toLobby(*ana, "Ana");
    ana->press("OnClick_CreateRoom");
    ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
    toLobby(*ravi, "Ravi");
    ASSERT_TRUE(until([&] { return ravi->rooms().roomButtonList.size() == 1; }));
    // Ravi makes a room of his own all the same, then picks Ana's from the list.
    ravi->rooms().OnClick_CreateRoom();
    ASSERT_TRUE(until([&] { return ravi->rooms().roomClient().inRoom(); }));
    const std::string own = ravi->rooms().roomClient().roomName();
    ravi->tap(*ravi->rooms().roomButtonList[0]);
    ASSERT_TRUE(until([&] { return ravi->rooms().whereIam == "inGame" && ana->rooms().whereIam == "inGame"; }));
    EXPECT_EQ(ravi->rooms().roomClient().roomName(), ana->rooms().roomName);
    EXPECT_NE(ravi->rooms().roomClient().roomName(), own);
    EXPECT_EQ(ravi->rooms().masterPlayer->nickname, "Ana");
}

TEST_F(RoomnetTest, TheDuelBeginsOnBothPhonesWithTheMasterAsTovin) {
    toDuel();
    for (RoomPhone* p : {ana.get(), ravi.get()}) {
        EXPECT_FALSE(p->shown("Panel_Roomnet"));
        EXPECT_TRUE(p->shown("DuelCanvas"));
        EXPECT_TRUE(p->shown("SendVariable"));
        EXPECT_FALSE(p->pause().isPaused);
        EXPECT_FALSE(p->shown("MessageBox"));
    }
    EXPECT_EQ(ana->text("tovinName"), "You");
    EXPECT_EQ(ana->text("murakName"), "Ravi");
    EXPECT_EQ(ravi->text("tovinName"), "Ana");
    EXPECT_EQ(ravi->text("murakName"), "You");
}

// A connection lost in the lobby, or in a room still waiting for its second player, leads back
// to the name entry with the message, and "Start" brings the player into the lobby again.
TEST_F(RoomnetTest, AConnectionLostBeforeTheDuelLeadsBackToTheNameEntry) {
    for (const bool inOwnRoom : {false, true}) {
        SCOPED_TRACE(inOwnRoom ? "waiting in a room" : "in the lobby");
        toLobby(*ana, "Ana");
        if (inOwnRoom) {
            ana->press("OnClick_CreateRoom");
            ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
        }
        ana->dropConnection();
        ASSERT_TRUE(until([&] { return ana->message().rfind("Disconnected from server due to ", 0) == 0; }));
        EXPECT_TRUE(ana->shown("Button_OK"));
        EXPECT_TRUE(ana->shown("Panel_RoomnetConnect"));
        EXPECT_FALSE(ana->shown("Panel_RoomnetLobby"));
        EXPECT_FALSE(ana->shown("DuelCanvas"));
        ana->press("button_msgClose");
        ana->press("onClick_ConnectToRoomnet");
        ASSERT_TRUE(until([&] { return ana->shown("Panel_RoomnetLobby") && ana->rooms().roomClient().isConnected(); }))
            << ana->message();
        EXPECT_FALSE(ana->shown("Panel_RoomnetConnect"));
        ana->press("OnClick_CreateRoom");
        ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
        ana->rooms().roomClient().leaveRoom(true);
        ASSERT_TRUE(until([&] { return !ana->rooms().roomClient().inRoom(); }));
        ana->dropConnection();
        ASSERT_TRUE(until([&] { return !ana->rooms().roomClient().isConnected(); }));
        settle(3);
    }
}

// The turn marker, the wind gauge and the interface of the duel stay out of the name entry, the
// lobby and a room waiting for its second player, and show on both phones when the duel begins.
TEST_F(RoomnetTest, TheDuelsPiecesShowOnlyOnceTheDuelBegins) {
    const std::vector<std::string> pieces{"indication", "windbar_frame", "windbar", "winddirection", "DuelCanvas"};
    const auto noneShown = [&](RoomPhone& phone, const char* where) {
        for (const std::string& piece : pieces) EXPECT_FALSE(phone.shown(piece)) << piece << " shown in " << where;
    };
    noneShown(*ana, "the name entry");
    // The first theme's landscape is behind every screen of the scene, and no other theme's.
    EXPECT_TRUE(ana->shown("background0"));
    for (int theme = 1; theme < 7; ++theme) EXPECT_FALSE(ana->shown("background" + std::to_string(theme)));
    toLobby(*ana, "Ana");
    noneShown(*ana, "the lobby");
    ana->press("OnClick_CreateRoom");
    ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
    settle(5);
    noneShown(*ana, "a room waiting for its second player");
    toLobby(*ravi, "Ravi");
    ASSERT_TRUE(until([&] { return ravi->rooms().roomButtonList.size() == 1; }));
    noneShown(*ravi, "a lobby listing a room");
    ravi->tap(*ravi->rooms().roomButtonList[0]);
    ASSERT_TRUE(until([&] { return ana->rooms().whereIam == "inGame" && ravi->rooms().whereIam == "inGame"; }));
    settle(5);
    for (RoomPhone* p : {ana.get(), ravi.get()})
        for (const std::string& piece : pieces) EXPECT_TRUE(p->shown(piece)) << piece << " hidden in the duel";
    EXPECT_TRUE(ravi->shown("background0"));
}

// Every way out of the duel leaves the room first, so the other phone shows its player-left panel.
TEST_F(RoomnetTest, EveryExitLeavesTheRoomAndTheOtherPhoneSaysSo) {
    const struct {
        const char* name;
        std::function<void(RoomPhone&)> leave;
        const char* scene;  // null: the app exits
    } exits[] = {
        {"in-game quit",
         [](RoomPhone& p) {
             p.press("quitButtonPressed");
             p.press("quit_yes_Pressed");
         },
         "FrontPage"},
        {"back key twice",
         [](RoomPhone& p) {
             p.back();
             p.frame();
             p.back();
             p.frame();
         },
         "FrontPage"},
        {"game-over home",
         [](RoomPhone& p) {
             p.pause().gameover();
             p.press("homeButtonPressed");
         },
         "FrontPage"},
        {"game-over quit",
         [](RoomPhone& p) {
             p.pause().gameover();
             p.press("gameover_quit_pressed");
             p.press("gameover_quit_yes");
         },
         nullptr},
        {"other-paused quit",
         [](RoomPhone& p) {
             p.press("button_otherPausePanel_quit");
             p.press("button_otherPausePanelQuit_yes");
         },
         "FrontPage"},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.name);
        server = std::make_unique<rooms::test::ServerProcess>();
        ana = std::make_unique<RoomPhone>(server->address(), 11);
        ravi = std::make_unique<RoomPhone>(server->address(), 22);
        toDuel();
        e.leave(*ana);
        ana->frame();
        if (e.scene)
            EXPECT_EQ(ana->engine.scene().name(), e.scene);
        else
            EXPECT_TRUE(ana->engine.quitRequested());
        ASSERT_TRUE(until([&] { return ravi->rooms().whereIam == "inLeftPanel"; }));
        EXPECT_TRUE(ravi->shown("PlayerLeftPanel"));
        EXPECT_EQ(ravi->text("leftPlayer"),
                  "Sorry! Ana has disconnected. Reconnecting...please wait for at least two minutes.");
        EXPECT_TRUE(ravi->pause().isPaused);
        EXPECT_EQ(ravi->rooms().whoLeft, "heLeft");
        EXPECT_EQ(ravi->rooms().disConnected, 1);
        // Its restart button starts the scene again from the name entry.
        ravi->press("button_leftRoom_restart");
        ravi->frame();
        ravi->frame();
        EXPECT_EQ(ravi->rooms().whereIam, "inRoomnetConnectStillNoButtonPressed");
        EXPECT_TRUE(ravi->shown("Panel_RoomnetConnect"));
    }
}

TEST_F(RoomnetTest, TheBackKeyFollowsTheMenuState) {
    toDuel();
    const struct {
        const char* from;
        const char* to;
    } steps[] = {{"inGame", "inQuitMenuInGame"},
                 {"inPauseState", "inGame"},
                 {"inGameOver", "inGameOverQuitMenu"},
                 {"inOppositePlayerPausePanel", "inOtherPausePanelQuitMenu"},
                 {"inLeftPanel", "inLeftPanelQuitMenu"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        ana->rooms().whereIam = s.from;
        ana->back();
        ana->frame();
        EXPECT_EQ(ana->rooms().whereIam, s.to);
    }
}
