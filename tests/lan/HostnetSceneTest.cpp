#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/lan/NetAnnouncement.h"
#include "platform/render/TextRenderer.h"
#include "tests/lan/HostnetFixture.h"

namespace tvm {
namespace {

class OnePhone : public ::testing::Test {
protected:
    void SetUp() override { Log::setConsole(false); }
    Phone phone{freePort(SOCK_STREAM), freePort(SOCK_DGRAM), 1};
};

TEST_F(OnePhone, TheSceneOpensOnTheConnectionPanelWithTheDuelFrozen) {
    phone.frame();
    EXPECT_EQ(phone.hostnet().whereIam, "inHostnetConnect");
    EXPECT_EQ(phone.text("MessageText"), myHostnetScript::kStartText);
    EXPECT_FALSE(phone.shown("Button_OK"));
    EXPECT_TRUE(phone.shown("Panel_Hostnet"));
    EXPECT_FALSE(phone.shown("DuelCanvas"));
    EXPECT_TRUE(phone.pause().isPaused);
    EXPECT_EQ(phone.discovery().playerName, "notStartedYet");
    EXPECT_EQ(phone.engine.scene().find("NetworkManager")->persistent(), true);
}

TEST_F(OnePhone, TheSceneHasEveryObjectItsComponentsRequire) {
    LogCapture log;
    phone.frame();
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
}

TEST_F(OnePhone, AnEmptyNameBlocksBothRolesAndStartsNothing) {
    phone.frame();
    for (const char* button : {"onStartServerButtonClick", "onClientButtonClick"}) {
        SCOPED_TRACE(button);
        phone.press(button);
        EXPECT_EQ(phone.text("MessageText"), myHostnetScript::kEmptyNameText);
        EXPECT_EQ(phone.discovery().playerName, "notStartedYet");
        EXPECT_FALSE(phone.manager().isServerActive());
        EXPECT_FALSE(phone.discovery().isServer);
        EXPECT_FALSE(phone.discovery().isClient);
    }
}

TEST_F(OnePhone, ARoleIsTakenOncePerVisit) {
    phone.frame();
    phone.typeName("Ana");
    phone.press("onStartServerButtonClick");
    EXPECT_EQ(phone.discovery().playerName, "1stPlayer");
    EXPECT_EQ(phone.text("MessageText"), myHostnetScript::kHostingText);
    EXPECT_TRUE(phone.manager().isServerActive());
    EXPECT_TRUE(phone.discovery().isServer);
    // Neither button changes the role again, and nothing is said about it.
    phone.press("button_msgClose");
    phone.press("onClientButtonClick");
    phone.press("onStartServerButtonClick");
    EXPECT_EQ(phone.discovery().playerName, "1stPlayer");
    EXPECT_FALSE(phone.shown("MessageBox"));
    EXPECT_FALSE(phone.discovery().isClient);
}

TEST_F(OnePhone, TheSecondPlayerListensAndKeepsTheStartInstructions) {
    phone.frame();
    phone.typeName("Ravi");
    phone.press("onClientButtonClick");
    EXPECT_EQ(phone.discovery().playerName, "2ndPlayer");
    EXPECT_TRUE(phone.discovery().isClient);
    EXPECT_EQ(phone.text("MessageText"), myHostnetScript::kStartText);
    EXPECT_FALSE(phone.manager().isServerActive());
}

TEST(HostnetScene, APortAlreadyInUseIsSaidAndNoRoleIsTaken) {
    Log::setConsole(false);
    const std::uint16_t port = freePort(SOCK_STREAM);
    Phone first(port, freePort(SOCK_DGRAM), 1), second(port, freePort(SOCK_DGRAM), 2);
    first.frame();
    second.frame();
    first.typeName("Ana");
    first.press("onStartServerButtonClick");
    ASSERT_TRUE(first.manager().isServerActive());
    second.typeName("Ravi");
    second.press("onStartServerButtonClick");
    EXPECT_EQ(second.text("MessageText"), myHostnetScript::kCannotHostText);
    EXPECT_EQ(second.discovery().playerName, "notStartedYet");
    EXPECT_FALSE(second.discovery().isServer);  // not announcing a game it cannot host
}

// What the back key does in each menu state, and what shows that it did.
TEST_F(OnePhone, TheBackKeyDoesOneThingPerState) {
    struct Case {
        const char* state;
        std::function<bool(Phone&)> did;
    };
    const std::vector<Case> cases{
        {"inHostnetConnect",
         [](Phone& p) { return p.shown("Panel_HostnetQuit") && p.hostnet().whereIam == "inQuitMenu"; }},
        {"inQuitMenu", [](Phone& p) { return p.engine.scene().name() == "FrontPage"; }},
        {"inGame", [](Phone& p) { return p.shown("quitButtonMenu") && p.hostnet().whereIam == "inQuitMenuInGame"; }},
        {"inPauseState", [](Phone& p) { return !p.pause().isPaused && p.hostnet().whereIam == "inGame"; }},
        {"inQuitMenuInGame", [](Phone& p) { return p.engine.scene().name() == "FrontPage"; }},
        {"inOppositePlayerPausePanel",
         [](Phone& p) {
             return p.shown("OtherPausePanelQuitMenu") && p.hostnet().whereIam == "inOtherPausePanelQuitMenu";
         }},
        {"inOtherPausePanelQuitMenu", [](Phone& p) { return p.engine.scene().name() == "FrontPage"; }},
        {"inGameOver",
         [](Phone& p) { return p.shown("GameOverQuitMenu") && p.hostnet().whereIam == "inGameOverQuitMenu"; }},
        {"inGameOverQuitMenu", [](Phone& p) { return p.engine.quitRequested(); }},
        {"somewhereElse",
         [](Phone& p) { return p.hostnet().whereIam == "somewhereElse" && p.engine.pendingScene().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Phone p(freePort(SOCK_STREAM), freePort(SOCK_DGRAM), 1);
        p.frame();
        p.hostnet().gameManager->setActive(true);  // the duel's panels are reachable, as during a duel
        p.hostnet().whereIam = c.state;
        p.back();
        EXPECT_TRUE(c.did(p));
    }
}

TEST_F(TwoPhones, TheNameExchangeStartsBothDuelsWithTheSameLabels) {
    connect("Ana", "Ravi");
    for (Phone* p : {host.get(), guest.get()}) {
        EXPECT_EQ(p->text("tovinName"), "Ana");
        EXPECT_EQ(p->text("murakName"), "Ravi");
        EXPECT_FALSE(p->shown("Panel_Hostnet"));
        EXPECT_TRUE(p->shown("DuelCanvas"));
        EXPECT_FALSE(p->shown("MessageBox"));
        EXPECT_FALSE(p->pause().isPaused);
        EXPECT_FALSE(p->hostnet().gameCanStart);  // consumed once
    }
    EXPECT_EQ(host->hostnet().oppositePlayerName, "Ravi");
    EXPECT_EQ(guest->hostnet().oppositePlayerName, "Ana");
    // The first phone chose the first wind (seeded, it is not calm), and the second drew the same.
    ASSERT_TRUE(until([&] { return !host->variables().sendWind; }));
    EXPECT_NE(host->variables().wind, 0);
    ASSERT_TRUE(until([&] { return guest->variables().wind == host->variables().wind; }));
    EXPECT_EQ(guest->find("windbar")->transform().localScale().x, host->find("windbar")->transform().localScale().x);
    // Both show its strength as the same number.
    const std::string strength = std::to_string(std::abs(host->variables().wind));
    auto number = [](Phone& p) { return p.find("windstrength")->getComponent<TextRenderer>()->text(); };
    EXPECT_TRUE(until([&] { return number(*host) == strength && number(*guest) == strength; }))
        << number(*host) << " / " << number(*guest) << ", not " << strength;
}

TEST_F(TwoPhones, LaterBroadcastsAfterConnectingAreIgnored) {
    LogCapture log;
    connect();
    const NetworkPlayer* player = guest->manager().player();
    // Several more announcements arrive while connected.
    const auto until2 = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until2) {
        host->frame();
        guest->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(guest->manager().player(), player);
    EXPECT_TRUE(guest->manager().isClientConnected());
    int connects = 0;
    for (const std::string& l : log.lines()) connects += l.find("Connecting to") != std::string::npos;
    EXPECT_EQ(connects, 1);
}

// Tovin's shot from the first phone: the second phone replays it to the reported point, both
// hand the turn to Murak, and the second phone chooses the wind of Murak's turn.
// Once connected, and through a shot, every component of both phones finds what it looks for.
TEST_F(TwoPhones, BothConnectedScenesHaveEveryObjectTheirComponentsRequire) {
    LogCapture log;
    connect();
    ASSERT_TRUE(until([&] { return !host->variables().sendWind; }));
    ASSERT_TRUE(until([&] { return guest->variables().wind == host->variables().wind; }));
    for (Phone* p : {host.get(), guest.get()}) p->variables().wind = 0;
    host->down(108, 100);
    host->frame();
    host->up(108, 100);
    ASSERT_TRUE(until([&] { return host->variables().murakTurn && guest->variables().murakTurn; }));
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("found no"), std::string::npos) << line;
}

TEST_F(TwoPhones, AShotLandsOnBothPhonesAndTheNextWindComesFromTheNextShooter) {
    connect();
    ASSERT_TRUE(until([&] { return !host->variables().sendWind; }));
    ASSERT_TRUE(until([&] { return guest->variables().wind == host->variables().wind; }));
    for (Phone* p : {host.get(), guest.get()}) p->variables().wind = 0;  // a calm shot that reaches Murak
    host->down(108, 100);
    host->frame();
    host->up(108, 100);
    ASSERT_TRUE(until([&] { return host->variables().murakTurn && guest->variables().murakTurn; }));
    EXPECT_GT(host->variables().tovinPoint, 0) << "the shot should hit Murak";
    for (Phone* p : {host.get(), guest.get()}) {
        EXPECT_EQ(p->variables().tovinPoint, host->variables().tovinPoint);
        EXPECT_EQ(p->variables().tovinScore, host->variables().tovinScore);
        EXPECT_EQ(p->text("TovinScore"), std::to_string(host->variables().tovinScore));
        EXPECT_FALSE(p->controller().tovinshoot);
    }
    EXPECT_FLOAT_EQ(guest->find("lifebar_murak")->transform().localScale().x,
                    host->find("lifebar_murak")->transform().localScale().x);
    // The guest chose Murak's wind (seeded, it is not calm) and the host drew the same.
    ASSERT_TRUE(until([&] { return !guest->variables().sendWind; }));
    EXPECT_NE(guest->variables().wind, 0);
    ASSERT_TRUE(until([&] { return host->variables().wind == guest->variables().wind; }));
}

TEST_F(TwoPhones, APowerArrowChosenOnItsPhoneAppliesOnBoth) {
    connect();
    guest->press("tovinarrow1_pressed");  // not the guest's archer
    host->press("murakarrow1_pressed");   // not the host's archer, nor its turn
    host->press("tovinarrow2_pressed");
    ASSERT_TRUE(until([&] { return guest->power().tovinArrowType == 2 && host->power().tovinArrowType == 2; }));
    for (Phone* p : {host.get(), guest.get()}) {
        EXPECT_FALSE(p->shown("tovinarrowbutton2"));
        EXPECT_TRUE(p->shown("tovinarrowbutton1"));
        EXPECT_TRUE(p->shown("murakarrowbutton1"));
        EXPECT_EQ(p->power().whichButtonPressed, "Nil");
    }
}

TEST_F(TwoPhones, APauseOnOnePhoneFreezesBothAndAResumeFreesBoth) {
    connect();
    guest->press("pauseButtonPressed");
    ASSERT_TRUE(until([&] { return host->hostnet().whereIam == "inOppositePlayerPausePanel"; }));
    EXPECT_TRUE(host->pause().isPaused);
    EXPECT_EQ(host->text("PausePanelText"), "Ravi has paused the game. Please wait or you can leave.");
    EXPECT_TRUE(guest->shown("ResumePanel"));
    EXPECT_FALSE(guest->shown("PausedPanel"));  // the own pause never shows the other's panel
    guest->press("resumeButtonPressed");
    ASSERT_TRUE(until([&] { return host->hostnet().whereIam == "inGame"; }));
    EXPECT_FALSE(host->pause().isPaused);
    EXPECT_FALSE(host->shown("PausedPanel"));
}

TEST_F(TwoPhones, ARestartOnEitherPhoneRestartsBothOnceWithMurakFirst) {
    connect();
    for (Phone* p : {host.get(), guest.get()}) {
        p->variables().tovinPoint = 7;
        p->find("lifebar_murak")->transform().setLocalScale({100, 1, 1});
    }
    guest->press("restartButtonPressed");
    ASSERT_TRUE(until([&] { return host->variables().murakTurn && guest->variables().murakTurn; }));
    for (Phone* p : {host.get(), guest.get()}) {
        EXPECT_EQ(p->variables().tovinPoint, 0);
        EXPECT_EQ(p->variables().tournamentTurn, "MurakTurn");
        EXPECT_FLOAT_EQ(p->find("lifebar_murak")->transform().localScale().x, 428);
        EXPECT_EQ(p->variables().restartPressed, 0);
    }
}

// The winner restarts from his game-over menu while the other phone is still replaying the
// winning shot (here it has not run a frame since the release, so the release, the landing and
// the restart reach it together). That phone still ends the duel and counts the win, then
// restarts with nothing left in flight.
TEST_F(TwoPhones, ARestartArrivingDuringTheWinningReplayWaitsForItsLanding) {
    connect();
    ASSERT_TRUE(
        until([&] { return !host->variables().sendWind && guest->variables().wind == host->variables().wind; }));
    for (Phone* p : {host.get(), guest.get()}) {
        p->variables().wind = 0;
        p->variables().tovinPoint = 9;
    }
    host->down(108, 100);
    host->frame();
    host->up(108, 100);
    for (int i = 0; i < 600 && !host->shown("GameoverMenu"); ++i) host->frame();
    ASSERT_TRUE(host->shown("GameoverMenu")) << "the shot should win the duel";
    host->press("restartButtonPressed");
    host->frame();
    // Give the messages time to arrive, so that the guest's first frame takes them all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(until([&] { return guest->variables().tournamentTurn == "MurakTurn"; }));
    for (Phone* p : {host.get(), guest.get()}) {
        SCOPED_TRACE(p == host.get() ? "host" : "guest");
        EXPECT_EQ(p->variables().tovinTournamentScore, 1);
        EXPECT_EQ(p->pause().whoWin, "Ana won!");
        EXPECT_EQ(p->variables().tovinPoint, 0);
        EXPECT_TRUE(p->variables().murakTurn);
        EXPECT_FALSE(p->variables().tovinTurn);
        EXPECT_FALSE(p->variables().isCollide);
        EXPECT_EQ(p->variables().mouseStatus, 0);
        EXPECT_FALSE(p->controller().tovinshoot);
        EXPECT_FALSE(p->shown("tovinarrow"));
        EXPECT_FALSE(p->shown("GameoverMenu"));
        EXPECT_FALSE(p->pause().isPaused);
    }
}

TEST_F(TwoPhones, WhenTheOtherPhoneLeavesTheDuelSaysSo) {
    connect();
    guest->press("quitButtonPressed");
    guest->press("quit_yes_Pressed");
    EXPECT_EQ(guest->text("MessageText"), myHostnetScript::kLeavingText);
    EXPECT_EQ(guest->engine.pendingScene(), "FrontPage");
    ASSERT_TRUE(until([&] { return host->shown("MessageBox"); }));
    EXPECT_EQ(host->text("MessageText"), myHostnetScript::kOtherLeftText);
    EXPECT_EQ(host->hostnet().whereIam, "inGame");  // the back key still leads home
}

// The leaving phone has stopped its client; an announcement of the host it left, heard in its
// last frames in the scene, must not connect it again.
TEST_F(TwoPhones, ThePhoneThatLeftDoesNotConnectAgainToTheHostsAnnouncement) {
    connect();
    guest->press("quitButtonPressed");
    guest->press("quit_yes_Pressed");
    netDiscovery& d = guest->discovery();
    const auto announcement =
        NetAnnouncement{d.broadcastKey, d.broadcastVersion, d.broadcastSubVersion, d.broadcastData}.encode();
    ASSERT_TRUE(announcement.has_value());
    d.heard("127.0.0.1", *announcement);
    EXPECT_FALSE(guest->manager().isClientActive());
    ASSERT_TRUE(until([&] { return host->manager().connectionsLost == 1; }));
    EXPECT_FALSE(host->manager().hasClient());
}

// The host's duel goes on where it was when its player left; a newcomer that joined it would start
// a duel of its own from the beginning, the two out of step. The host stops announcing itself.
TEST_F(TwoPhones, AHostWhosePlayerLeftIsNotFoundByANewcomer) {
    connect();
    for (Phone* p : {host.get(), guest.get()}) p->variables().tovinPoint = 6;
    guest->press("quitButtonPressed");
    guest->press("quit_yes_Pressed");
    ASSERT_TRUE(until([&] { return host->shown("MessageBox"); }));
    guest.reset();
    Phone newcomer(port, broadcastPort, 33);
    newcomer.typeName("Lea");
    newcomer.press("onClientButtonClick");
    // Many announcement intervals of both phones' frames: the newcomer hears nothing.
    for (int i = 0; i < 200; ++i) {
        host->frame();
        newcomer.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(newcomer.manager().isClientActive());
    EXPECT_EQ(newcomer.hostnet().whereIam, "inHostnetConnect");
    EXPECT_EQ(host->text("MessageText"), myHostnetScript::kOtherLeftText);
    EXPECT_EQ(host->variables().tovinPoint, 6);
}

}  // namespace
}  // namespace tvm
