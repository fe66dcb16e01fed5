// The local-network duel against a second phone that does not play by the rules, or vanishes: a
// phone made by hand from the wire format (a raw socket on loopback), silent sockets that accept
// or connect and never speak, and a real second phone that stops running.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "lan/HostnetMessages.h"
#include "platform/lan/LanTransport.h"
#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"
#include "tests/lan/HostnetFixture.h"
#include "tests/platform/lan/RawPeer.h"

namespace tvm {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Time limits short enough for a test, the same on every phone of it.
const Settings kQuick{{"lan.connectTimeoutMs", "300"},
                      {"lan.joinTimeoutMs", "400"},
                      {"lan.silenceTimeoutMs", "500"},
                      {"lan.keepaliveIntervalMs", "100"}};
// For the handmade phone, whose names (sent to know when the host has dealt with a message) can
// be a few hundred milliseconds apart: more silence allowed than those gaps, less than the 1.5 s
// the silence tests wait.
const Settings kHandmade{{"lan.joinTimeoutMs", "400"}, {"lan.silenceTimeoutMs", "1000"},
                         {"lan.keepaliveIntervalMs", "100"}};

// Runs frames of the phones, with a short sleep, until done holds; false after a few seconds.
bool runUntil(const std::vector<Phone*>& phones, const std::function<bool()>& done, int ms = 6000) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < limit) {
        for (Phone* p : phones) p->frame();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void runFor(const std::vector<Phone*>& phones, int ms) {
    runUntil(
        phones, [] { return false; }, ms);
}

// A second phone that speaks the wire format by hand: it joins the host as the second player, and
// then sends whatever the test says, as commands of its player object.
struct HandmadePhone {
    RawPeer raw;
    std::uint32_t netId = 0;

    explicit HandmadePhone(std::uint16_t port) : raw(port) {}

    void command(HostnetMessage m, const NetWriter& w) {
        raw.send(*NetMessage::call(NetMessage::kCommand, hostnetMessage(m).commandHash, netId, w.bytes()).frame());
    }
    // The player object's id, once the host has sent it.
    bool heardPlayerObject() {
        raw.poll();
        for (const NetMessage& m : raw.messages())
            if (m.type == NetMessage::kPlayerObject) {
                NetReader r(m.body);
                netId = r.packedUInt32();
                return true;
            }
        return false;
    }
    // The names the host has sent.
    std::vector<std::string> namesHeard() {
        raw.poll();
        std::vector<std::string> out;
        for (const NetMessage& m : raw.messages()) {
            auto call = NetCall::parse(m.body);
            if (m.type != NetMessage::kClientCall || !call ||
                call->hash != hostnetMessage(HostnetMessage::SendName).clientCallHash)
                continue;
            NetReader r(call->arguments);
            if (auto name = HostnetArguments::readText(r)) out.push_back(*name);
        }
        return out;
    }
};

NetWriter text(const std::string& t) {
    NetWriter w;
    HostnetArguments::writeText(w, t);
    return w;
}
NetWriter mouse(float x, float y, int status) {
    NetWriter w;
    HostnetArguments::writeMouse(w, {x, y, status});
    return w;
}
NetWriter landing(const CollisionPoint& c) {
    NetWriter w;
    HostnetArguments::writeCollision(w, c);
    return w;
}
NetWriter integer(int v) {
    NetWriter w;
    HostnetArguments::writeInt(w, v);
    return w;
}
NetWriter wind(int v) {
    NetWriter w;
    HostnetArguments::writeWind(w, {v, true});
    return w;
}

// The first player's phone, hosting, and a handmade second phone that has joined it.
class HostAndHandmade : public ::testing::Test {
protected:
    std::uint16_t port = freePort(SOCK_STREAM);
    Phone host{port, freePort(SOCK_DGRAM), 5, kHandmade};
    std::unique_ptr<HandmadePhone> other;

    void SetUp() override {
        Log::setConsole(false);
        host.typeName("Ana");
        host.press("onStartServerButtonClick");
        other = std::make_unique<HandmadePhone>(port);
        ASSERT_GE(other->raw.fd, 0);
        ASSERT_TRUE(runUntil({&host}, [&] { return other->heardPlayerObject(); }));
        other->command(HostnetMessage::SendName, text("Mal"));
        ASSERT_TRUE(runUntil({&host}, [&] { return host.hostnet().whereIam == "inGame"; }));
    }
    // Sends a message, runs the host until it has dealt with it, and says whether it was dropped.
    bool dropped(HostnetMessage m, const NetWriter& w) {
        const long before = host.manager().droppedMessages;
        other->command(m, w);
        other->command(HostnetMessage::SendName, text("Mal"));  // a message taken, to know when
        runUntil(
            {&host}, [&] { return host.manager().droppedMessages > before; }, 300);
        return host.manager().droppedMessages > before;
    }
    void murakTurn() {
        host.variables().tovinTurn = false;
        host.variables().murakTurn = true;
    }
};

TEST_F(HostAndHandmade, TheOtherPhoneMovesOnlyItsOwnArcherInItsOwnTurn) {
    // Tovin's turn: his aim, landing and power buttons are this phone's, and so are Murak's
    // buttons out of his turn.
    const CollisionPoint hit{1.0f, 2.0f, "Body", 3, 2, 80, 30};
    struct Case {
        const char* what;
        HostnetMessage message;
        NetWriter args;
    };
    const std::vector<Case> ownTurn{
        {"a drag of Tovin", HostnetMessage::SendMouseVars, mouse(100, 150, 2)},
        {"a release of Tovin", HostnetMessage::SendMouseVars, mouse(100, 150, 3)},
        {"a landing of Tovin's arrow", HostnetMessage::SendCollisionPoint, landing(hit)},
        {"Tovin's third power arrow", HostnetMessage::SendButtonPressed, text("tovinarrow3_pressed")},
        {"Murak's power arrow out of his turn", HostnetMessage::SendButtonPressed, text("murakarrow1_pressed")},
    };
    for (const Case& c : ownTurn) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(dropped(c.message, c.args));
        runFor({&host}, 50);
        EXPECT_EQ(host.variables().mouseStatus, 0);
        EXPECT_FALSE(host.controller().tovinshoot);
        EXPECT_EQ(host.variables().objectName, "Empty");
        EXPECT_EQ(host.power().tovinArrowType, 0);
        EXPECT_EQ(host.power().murakArrowType, 0);
        EXPECT_TRUE(host.shown("tovinarrowbutton3"));
    }
    // Murak's turn: Tovin's buttons are still not the other phone's; Murak's are.
    murakTurn();
    EXPECT_TRUE(dropped(HostnetMessage::SendButtonPressed, text("tovinarrow1_pressed")));
    EXPECT_FALSE(dropped(HostnetMessage::SendButtonPressed, text("murakarrow2_pressed")));
    runFor({&host}, 50);
    EXPECT_EQ(host.power().tovinArrowType, 0);
    EXPECT_EQ(host.power().murakArrowType, 2);
    // A landing of Murak's arrow changes Murak's points and score only.
    host.variables().tovinPoint = 4;
    host.variables().tovinScore = 150;
    EXPECT_FALSE(dropped(HostnetMessage::SendCollisionPoint, landing(hit)));
    EXPECT_EQ(host.variables().murakPoint, 2);
    EXPECT_EQ(host.variables().murakScore, 30);
    EXPECT_EQ(host.variables().tovinPoint, 4);
    EXPECT_EQ(host.variables().tovinScore, 150);
}

TEST_F(HostAndHandmade, ValuesNoPhoneSendsAreDroppedWithALogLine) {
    murakTurn();
    constexpr int kMost = std::numeric_limits<int>::max();
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        HostnetMessage message;
        NetWriter args;
        bool taken;
    };
    const std::vector<Case> cases{
        {"negative points", HostnetMessage::SendCollisionPoint, landing({1, 2, "Body", 0, -100, 0, 5}), false},
        {"more points than a duel has", HostnetMessage::SendCollisionPoint, landing({1, 2, "Body", 0, 14, 0, 5}),
         false},
        {"a negative score", HostnetMessage::SendCollisionPoint, landing({1, 2, "Body", 0, 1, 0, -1}), false},
        {"an unknown landing tag", HostnetMessage::SendCollisionPoint, landing({1, 2, "Rock", 0, 1, 0, 5}), false},
        {"an aim status no phone sends", HostnetMessage::SendMouseVars, mouse(900, 100, 4), false},
        {"an aim that is no place", HostnetMessage::SendMouseVars, mouse(nan, 100, 2), false},
        {"too much wind", HostnetMessage::WindSend, wind(8), false},
        {"this phone's own pause", HostnetMessage::PauseSend, integer(1), false},
        {"no pause code", HostnetMessage::PauseSend, integer(3), false},
        {"a restart asking for a restart back", HostnetMessage::RestartSend, integer(1), false},
        {"the most points and the largest score", HostnetMessage::SendCollisionPoint,
         landing({1, 2, "Body", 0, 13, 0, kMost}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(dropped(c.message, c.args), !c.taken);
        runFor({&host}, 20);
        if (!c.taken) {
            int lines = 0;
            for (const std::string& l : log.lines()) lines += l.find("was dropped") != std::string::npos;
            EXPECT_LE(lines, 1);
        }
        EXPECT_FALSE(host.shown("PausedPanel"));
        EXPECT_EQ(host.variables().restartPressed, 0);
        EXPECT_GE(host.find("lifebar_tovin")->transform().localScale().x, 0);
        EXPECT_LE(host.find("lifebar_tovin")->transform().localScale().x, 428);
    }
    EXPECT_EQ(host.variables().murakPoint, 13);
    EXPECT_EQ(host.variables().murakScore, kMost);
}

// The handmade phone never keeps the line alive, as a phone of an earlier version would not: its
// silence in the duel is not taken for leaving, and the names this phone sends to keep its own
// side alive are its own name again, which such a phone takes as it took the first.
TEST_F(HostAndHandmade, APhoneThatDoesNotKeepTheLineAliveIsNotDroppedForItsSilence) {
    // Such a phone sends its name every frame until it hears the host's, so a few copies arrive
    // after the exchange has finished here.
    for (int i = 0; i < 3; ++i) {
        other->command(HostnetMessage::SendName, text("Mal"));
        runFor({&host}, 20);
    }
    runFor({&host}, 1500);
    EXPECT_TRUE(host.manager().hasClient());
    EXPECT_FALSE(host.shown("MessageBox"));
    const std::vector<std::string> names = other->namesHeard();
    EXPECT_GE(names.size(), 5u);
    for (const std::string& n : names) EXPECT_EQ(n, "Ana");
}

// The late copies of an earlier phone's name exchange can reach this phone well after its own
// exchange: when this phone stalls just after it (the copies then wait in its queue), or when
// that phone stalls just before it heard the answer (one more copy follows the stall). Either
// way they are the exchange, not a line kept alive, and its silence afterwards is no leaving.
class LateCopies : public HostAndHandmade, public ::testing::WithParamInterface<bool> {};

TEST_P(LateCopies, OfAnEarlierPhonesNameDoNotKeepTheLineAlive) {
    if (GetParam()) {  // this phone stalls after the exchange
        for (int i = 0; i < 3; ++i) other->command(HostnetMessage::SendName, text("Mal"));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    } else {  // the other phone stalls before hearing the answer
        runFor({&host}, 1200);
        other->command(HostnetMessage::SendName, text("Mal"));
    }
    runFor({&host}, 1500);  // longer than the silence allowed to a phone that keeps the line alive
    EXPECT_TRUE(host.manager().hasClient());
    EXPECT_FALSE(host.shown("MessageBox"));
}
INSTANTIATE_TEST_SUITE_P(Stalls, LateCopies, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "ThisPhone" : "TheOtherPhone"; });

TEST(HostnetDeadlines, AClientThatNeverFinishesJoiningLosesTheSeat) {
    Log::setConsole(false);
    const std::uint16_t port = freePort(SOCK_STREAM), broadcastPort = freePort(SOCK_DGRAM);
    Phone host(port, broadcastPort, 1, kQuick);
    host.typeName("Ana");
    host.press("onStartServerButtonClick");
    {
        RawPeer silent(port);  // connects, and sends half a message
        silent.send({0x08, 0x00, 0x05});
        ASSERT_TRUE(runUntil({&host}, [&] { return host.manager().joinsTimedOut == 1; }));
        EXPECT_EQ(host.text("MessageText"), myHostnetScript::kWaitingAgainText);
        EXPECT_TRUE(silent.closedByPeer());
    }
    Phone guest(port, broadcastPort, 2, kQuick);
    guest.typeName("Ravi");
    guest.press("onClientButtonClick");
    ASSERT_TRUE(runUntil({&host, &guest}, [&] { return guest.hostnet().whereIam == "inGame"; }));
    EXPECT_EQ(host.text("murakName"), "Ravi");
}

// A game found on the network that accepts the connection and never answers, or never accepts it,
// is said and left; the next announcement heard is tried, and the real host is found.
TEST(HostnetDeadlines, AGameThatNeverAnswersIsLeftForTheNextAnnouncement) {
    Log::setConsole(false);
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepts and stays silent" : "never accepts");
        const std::uint16_t broadcastPort = freePort(SOCK_DGRAM);
        auto impostor = std::make_unique<RawListener>();
        const std::uint16_t port = impostor->port;
        std::unique_ptr<RawPeer> queued;
        if (!accepts) queued = std::make_unique<RawPeer>(port);  // fills its queue: the next connect hangs
        Phone guest(port, broadcastPort, 2, kQuick);
        guest.typeName("Ravi");
        guest.press("onClientButtonClick");
        LanTransport announcer;
        std::string why;
        const auto& d = guest.discovery();
        const auto datagram =
            NetAnnouncement{d.broadcastKey, d.broadcastVersion, d.broadcastSubVersion, d.broadcastData}.encode();
        ASSERT_TRUE(announcer.startAnnouncing({"127.255.255.255"}, broadcastPort, *datagram, 0.05, why)) << why;
        ASSERT_TRUE(
            runUntil({&guest}, [&] { return guest.text("MessageText") == myHostnetScript::kLookingAgainText; }));
        EXPECT_FALSE(guest.manager().isClientConnected());
        announcer.stopAnnouncing();
        queued.reset();
        impostor.reset();

        Phone host(port, broadcastPort, 1, kQuick);
        host.typeName("Ana");
        host.press("onStartServerButtonClick");
        ASSERT_TRUE(runUntil({&host, &guest}, [&] { return guest.hostnet().whereIam == "inGame"; }));
        EXPECT_EQ(guest.text("tovinName"), "Ana");
    }
}

class QuickPhones : public TwoPhones {
protected:
    void SetUp() override {
        Log::setConsole(false);
        host = std::make_unique<Phone>(port, broadcastPort, 11, kQuick);
        guest = std::make_unique<Phone>(port, broadcastPort, 22, kQuick);
    }
};

// The second phone stops running with its connection open, as a phone that vanishes would: the
// first notices the silence, says the other player has left, and opens the duel to nobody else.
TEST_F(QuickPhones, APhoneThatFallsSilentInTheDuelHasLeft) {
    connect();
    runFor({host.get(), guest.get()}, 1500);  // long enough for each to hear the other keep alive
    EXPECT_FALSE(host->shown("MessageBox"));
    ASSERT_TRUE(runUntil({host.get()}, [&] { return host->shown("MessageBox"); }));
    EXPECT_EQ(host->text("MessageText"), myHostnetScript::kOtherLeftText);
    EXPECT_FALSE(host->manager().hasClient());
    EXPECT_FALSE(host->manager().isServerActive());
    EXPECT_FALSE(host->discovery().isServer);
    EXPECT_EQ(RawPeer(port).fd, -1);  // a newcomer is refused
    // The silent phone, running again, finds itself left too and looks for no other game.
    ASSERT_TRUE(runUntil({guest.get()}, [&] { return guest->shown("MessageBox"); }));
    EXPECT_EQ(guest->text("MessageText"), myHostnetScript::kOtherLeftText);
    EXPECT_FALSE(guest->discovery().isClient);
}

// After its host has left, the second phone never joins a game by itself, not even a new host
// announcing on the same network.
TEST_F(TwoPhones, ASecondPlayerWhoseHostLeftJoinsNoOtherGame) {
    connect();
    EXPECT_FALSE(guest->discovery().isClient);  // it stops looking once its duel has begun
    host->press("quitButtonPressed");
    host->press("quit_yes_Pressed");
    ASSERT_TRUE(until([&] { return guest->shown("MessageBox"); }));
    EXPECT_EQ(guest->text("MessageText"), myHostnetScript::kOtherLeftText);
    host.reset();
    Phone newcomer(port, broadcastPort, 33);
    newcomer.typeName("Lea");
    newcomer.press("onStartServerButtonClick");
    runFor({guest.get(), &newcomer}, 600);  // many announcements
    EXPECT_FALSE(guest->manager().isClientActive());
    EXPECT_FALSE(newcomer.manager().hasClient());
    EXPECT_EQ(guest->hostnet().whereIam, "inGame");
}

// The other phone, still replaying the winning shot, pauses and resumes while this phone shows
// the game over: the game-over menu stays as it is.
TEST_F(TwoPhones, APauseOfTheOtherPhoneDuringTheGameOverLeavesItAsItIs) {
    connect();
    host->pause().whoWin = "Ana won!";
    host->pause().gameover();
    guest->press("pauseButtonPressed");
    until([&] { return false; }, 30);
    guest->press("resumeButtonPressed");
    until([&] { return false; }, 30);
    EXPECT_TRUE(host->shown("GameoverMenu"));
    EXPECT_FALSE(host->shown("PausedPanel"));
    EXPECT_TRUE(host->pause().isPaused);
    EXPECT_EQ(host->hostnet().whereIam, "inGameOver");
}

// A phone that connects the moment it hears the first announcement finds the host listening.
TEST(HostnetScene, TheFirstAnnouncementComesFromAHostAlreadyListening) {
    Log::setConsole(false);
    const std::uint16_t port = freePort(SOCK_STREAM), broadcastPort = freePort(SOCK_DGRAM);
    Phone host(port, broadcastPort, 1);
    host.typeName("Ana");
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    ::setsockopt(udp, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(broadcastPort);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::atomic<int> connected{-1};
    std::thread quick([&] {
        pollfd p{udp, POLLIN, 0};
        if (::poll(&p, 1, 3000) != 1) return;
        RawPeer peer(port);  // at once, before anything else
        connected = peer.fd >= 0 ? 1 : 0;
    });
    host.press("onStartServerButtonClick");
    quick.join();
    ::close(udp);
    EXPECT_EQ(connected, 1);
}

}  // namespace
}  // namespace tvm
