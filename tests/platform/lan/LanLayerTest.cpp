#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/lan/LanTransport.h"
#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"
#include "platform/lan/NetworkDiscovery.h"
#include "platform/lan/NetworkManager.h"
#include "platform/lan/NetworkPlayer.h"
#include "tests/platform/lan/FreePort.h"
#include "tests/platform/lan/RawPeer.h"

namespace tvm {
namespace {

constexpr std::uint32_t kEchoCommand = 0x0BADF00D;
constexpr std::uint32_t kEchoCall = 0x0DEFACED;

// A player object that records the texts its command and client call bring.
class EchoPlayer : public NetworkPlayer {
    TVM_COMPONENT_UNIQUE(EchoPlayer)
public:
    std::vector<std::string> heard;

    static void registerHandlers(NetworkManager& m) {
        for (auto [hash, type, name] : {std::tuple{kEchoCommand, NetMessage::kCommand, "CmdEcho"},
                                        std::tuple{kEchoCall, NetMessage::kClientCall, "RpcEcho"}})
            m.registerHandler(hash, type, name, [](NetworkPlayer& p, NetReader& r) {
                std::string t = r.text();
                if (!r.finished()) return NetworkPlayer::kMalformed;
                if (auto* echo = dynamic_cast<EchoPlayer*>(&p)) echo->heard.push_back(t);
                return NetworkPlayer::kTaken;
            });
    }
    void say(const std::string& text) {
        NetWriter w;
        w.text(text);
        if (manager && manager->isServerActive())
            sendClientCall("RpcEcho", kEchoCall, w.bytes());
        else
            sendCommand("CmdEcho", kEchoCommand, w.bytes());
    }
};

// Keeps one entry per received announcement, written as address, space, data. Repeats are not
// merged, so the length of from tells how many announcements have been delivered.
class Listener : public NetworkDiscovery {
    TVM_COMPONENT_UNIQUE(Listener)
public:
    std::vector<std::string> from;
    void onReceivedBroadcast(const std::string& fromAddress, const std::string& data) override {
        from.push_back(fromAddress + " " + data);
    }
};

// One side of a connection: an engine with a scene holding a NetworkManager.
struct Side {
    Engine engine;
    // Points into the engine's scene, which owns the component. A test that destroys the manager's
    // object must set this to null itself.
    NetworkManager* manager = nullptr;

    explicit Side(LanSettings settings = {}) {
        engine.scenes().add("Net", [this, settings](Scene& s) {
            GameObject& o = s.createObject(NetworkManager::kObjectName);
            o.setPersistent(true);
            manager = &o.addComponent<NetworkManager>();
            manager->settings = settings;
            // These players have no name exchange that would tell the layer they have joined.
            manager->settings.joinTimeoutSec = 600;
            manager->playerFactory = [](Scene& scene) -> NetworkPlayer* {
                return &scene.createObject("connectionDone").addComponent<EchoPlayer>();
            };
            EchoPlayer::registerHandlers(*manager);
        });
        engine.loadSceneNow("Net");
    }
    EchoPlayer* player() const { return manager ? dynamic_cast<EchoPlayer*>(manager->player()) : nullptr; }
};

// Runs frames of every side until the condition holds; false after a few seconds of wall time.
bool pumpUntil(std::vector<Side*> sides, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < limit) {
        for (Side* s : sides) s->engine.runFrame(1.0 / 60);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Builds a well-formed message as the real client would, for tests to send as it is or to damage.
// frame() gives an optional that is dereferenced unchecked, so the text must be short enough to
// fit a message.
std::vector<std::uint8_t> echoFrame(std::uint16_t type, std::uint32_t hash, std::uint32_t id, const std::string& text) {
    NetWriter w;
    w.text(text);
    return *NetMessage::call(type, hash, id, w.bytes()).frame();
}

// Each test starts from a host and a client that are connected and both have their player object.
// The host listens first, because the port it was given is only known then and the client needs
// it.
struct Connected : ::testing::Test {
    Side host, client;
    void SetUp() override {
        Log::setConsole(false);
        host.manager->networkPort = 0;  // any free port
        ASSERT_TRUE(host.manager->startServer());
        client.manager->networkAddress = "127.0.0.1";
        client.manager->networkPort = host.manager->listeningPort();
        client.manager->startClient();
        // Once this holds, test bodies may use player() on either side without checking for null.
        // A failed assertion in SetUp keeps the test body from running.
        ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return host.player() && client.player(); }));
    }
};

TEST_F(Connected, BothSidesGetThePlayerObjectAndItsMessagesArrive) {
    // A message names its target by this id, so both ends must agree on it for commands and client
    // calls to find the object.
    EXPECT_EQ(host.player()->netId, client.player()->netId);
    EXPECT_EQ(host.player()->gameObject().name(), "connectionDone");
    client.player()->say("from the client");
    host.player()->say("from the host");
    ASSERT_TRUE(
        pumpUntil({&host, &client}, [&] { return !host.player()->heard.empty() && !client.player()->heard.empty(); }));
    EXPECT_EQ(host.player()->heard, std::vector<std::string>{"from the client"});
    EXPECT_EQ(client.player()->heard, std::vector<std::string>{"from the host"});
}

TEST_F(Connected, MessagesArriveInOrderAndOnlyBetweenFrames) {
    for (int i = 0; i < 50; ++i) client.player()->say(std::to_string(i));
    // Nothing is delivered outside a frame, however long the network thread has had.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // All fifty messages were sent without a single frame on the host, so an entry here would mean
    // that a handler had run outside runFrame.
    EXPECT_TRUE(host.player()->heard.empty());
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return host.player()->heard.size() == 50; }));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(host.player()->heard[std::size_t(i)], std::to_string(i));
}

// Both calls go against the direction that say() would choose. The log is checked with no frame in
// between, so the refusal must come from the sending call itself.
TEST_F(Connected, EachSideSendsOnlyItsOwnKindOfMessage) {
    LogCapture log;
    NetWriter w;
    w.text("x");
    host.player()->sendCommand("CmdEcho", kEchoCommand, w.bytes());
    client.player()->sendClientCall("RpcEcho", kEchoCall, w.bytes());
    EXPECT_TRUE(log.contains("Command function CmdEcho called on server."));
    EXPECT_TRUE(log.contains("RPC Function RpcEcho called on client."));
}

TEST_F(Connected, ASecondClientIsRefusedAndItsMessagesNeverArrive) {
    LogCapture log;
    RawPeer second(host.manager->listeningPort());
    ASSERT_GE(second.fd, 0);
    // The message is well formed and names the right object, so nothing but the refusal of its
    // connection can keep it out.
    second.send(echoFrame(NetMessage::kCommand, kEchoCommand, host.player()->netId, "intruder"));
    // No engine runs a frame while this waits, so the host must close the surplus connection
    // without the help of one.
    EXPECT_TRUE(second.closedByPeer());
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return log.contains("was refused"); }));
    // The real client's text serves as a marker: once it has arrived, heard must hold it alone.
    // This also shows that the first connection survived the refusal.
    client.player()->say("still here");
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return !host.player()->heard.empty(); }));
    EXPECT_EQ(host.player()->heard, std::vector<std::string>{"still here"});
}

// connectionsLost counts only connections that ended without this side asking for it: the client
// that called stopClient stays at 0 and the host goes to 1. The host keeps listening afterwards.
TEST_F(Connected, LeavingClosesTheConnectionAndTheOtherSideIsTold) {
    client.manager->stopClient();
    EXPECT_EQ(client.manager->connectionsLost, 0);  // it left by itself
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return host.manager->connectionsLost == 1; }));
    EXPECT_FALSE(host.manager->hasClient());
    EXPECT_TRUE(host.manager->isServerActive());
    EXPECT_EQ(host.player(), nullptr);  // the connection's player object goes with it
    host.engine.runFrame(1.0 / 60);
    EXPECT_EQ(host.engine.scene().find("connectionDone"), nullptr);
}

TEST_F(Connected, RemovingTheManagerObjectClosesEverything) {
    // Read now, because the manager is gone by the time the port is tried again.
    const std::uint16_t port = host.manager->listeningPort();
    host.engine.scene().destroy(host.manager->gameObject());
    // The pointer would dangle once the object is destroyed. With null, host.player() returns null
    // too.
    host.manager = nullptr;
    host.engine.runFrame(1.0 / 60);
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return client.manager->connectionsLost == 1; }));
    EXPECT_FALSE(client.manager->isClientConnected());
    EXPECT_EQ(RawPeer(port).fd, -1);  // nobody listens there any more
}

TEST(LanLayer, TheManagerOutlivesASceneChangeWithItsConnection) {
    Log::setConsole(false);
    Side host, client;
    host.engine.scenes().add("Other", [](Scene&) {});
    host.manager->networkPort = 0;
    ASSERT_TRUE(host.manager->startServer());
    client.manager->networkPort = host.manager->listeningPort();
    client.manager->startClient();
    ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return host.manager->hasClient() && client.player(); }));
    host.engine.loadSceneNow("Other");
    // The address is compared, not just the name, so a second manager built in the new scene would
    // not pass.
    EXPECT_EQ(host.engine.scene().find(NetworkManager::kObjectName), &host.manager->gameObject());
    EXPECT_TRUE(host.manager->hasClient());
}

TEST_F(Connected, BadMessagesAreDroppedAndAMalformedStreamClosesTheConnection) {
    // A raw client stands in for the real one, so that the bytes are exactly these.
    client.manager->stopClient();
    // The host serves one client at a time, so the raw peer would be refused if it connected
    // before the old connection was gone.
    ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.manager->hasClient(); }));
    RawPeer raw(host.manager->listeningPort());
    ASSERT_TRUE(pumpUntil({&host}, [&] { return host.player() != nullptr; }));
    const std::uint32_t id = host.player()->netId;

    std::vector<std::uint8_t> shortText = echoFrame(NetMessage::kCommand, kEchoCommand, id, "abc");
    // The first two bytes of a frame hold the body size, low byte first. With a one-byte id the
    // body is 5 + 1 + 2 + 3 = 11 bytes; dropping the "c" and lowering the size to 10 keeps the
    // frame whole, while the text still claims three bytes and has two.
    shortText.pop_back();
    shortText[0] -= 1;  // the text's count now runs past the message's end
    std::vector<std::uint8_t> trailing = echoFrame(NetMessage::kCommand, kEchoCommand, id, "abc");
    // The size grows along with the body, so the stream stays in step and the fault lies only in
    // the arguments.
    trailing.push_back(0);
    trailing[0] += 1;  // a byte more than the arguments
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logLine;
    };
    // Each entry is a complete frame by its own size field, so only its content is at fault. The
    // last one declares a body of one byte, 0xFB, which announces four more bytes of hash that the
    // body does not have.
    const std::vector<Case> cases{
        {"unknown hash", echoFrame(NetMessage::kCommand, 0x12345678, id, "a"), "unknown hash 12345678"},
        {"client call sent to the host", echoFrame(NetMessage::kClientCall, kEchoCall, id, "a"),
         "RPC RpcEcho called on server."},
        {"unknown object", echoFrame(NetMessage::kCommand, kEchoCommand, id + 5, "a"), "unknown object"},
        {"text past the end", shortText, "malformed arguments"},
        {"bytes left over", trailing, "malformed arguments"},
        {"no room for hash", {0x01, 0x00, 0x05, 0x00, 0xFB}, "too short"},
    };
    // All cases share one connection, so each also proves that the one before it was dropped
    // without closing the stream.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        raw.send(c.bytes);
        ASSERT_TRUE(pumpUntil({&host}, [&] { return log.contains(c.logLine); }));
        EXPECT_TRUE(host.player()->heard.empty());
    }
    // A good message still gets through, so the reader has stayed in step with the message
    // boundaries.
    raw.send(echoFrame(NetMessage::kCommand, kEchoCommand, id, "fine"));
    ASSERT_TRUE(pumpUntil({&host}, [&] { return host.player()->heard.size() == 1; }));
    // An unknown message type: the stream is no longer trusted.
    raw.send({0x00, 0x00, 0x63, 0x00});
    ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.manager->hasClient(); }));
    EXPECT_TRUE(raw.closedByPeer());
}

// Resident memory of this process, in kilobytes.
long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A peer that sends messages the game drops, as fast as it can, is read only as fast as the game
// takes them: what waits stays bounded, each frame handles a bounded number, the drops are summed
// up in a line a second at most, and afterwards the peer's messages are handled as before.
TEST_F(Connected, AFloodOfDroppedMessagesIsReadOnlyAsFastAsTheGameTakesIt) {
    client.manager->stopClient();
    ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.manager->hasClient(); }));
    RawPeer raw(host.manager->listeningPort());
    ASSERT_TRUE(pumpUntil({&host}, [&] { return host.player() != nullptr; }));
    const std::uint32_t id = host.player()->netId;
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 512; ++i) {
        const auto f = echoFrame(NetMessage::kCommand, 0x12345678, id, "flood");
        burst.insert(burst.end(), f.begin(), f.end());
    }
    timeval t{0, 100000};
    ::setsockopt(raw.fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);

    LogCapture log;
    const long memoryBefore = residentKb();
    std::atomic<bool> stop{false}, stopped{false};
    std::thread flood([&] {
        // Whole messages only, however much of a burst each send takes.
        std::size_t at = 0;
        while (!stop || at != 0) {
            const auto n = ::send(raw.fd, burst.data() + at, burst.size() - at, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
            if (n > 0) at = (at + std::size_t(n)) % burst.size();
        }
        stopped = true;
    });
    long mostPerFrame = 0;
    std::size_t mostWaiting = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto end = started + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end || !stopped) {
        if (std::chrono::steady_clock::now() >= end) stop = true;
        const long before = host.manager->droppedMessages;
        host.engine.runFrame(1.0 / 60);
        mostPerFrame = std::max(mostPerFrame, host.manager->droppedMessages - before);
        mostWaiting = std::max(mostWaiting, host.manager->transport().queuedMessages());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    flood.join();
    // What the kernel still holds of the flood is taken at the same pace, frame by frame.
    raw.send(echoFrame(NetMessage::kCommand, kEchoCommand, id, "after the flood"));
    const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host.player() && host.player()->heard.empty() && std::chrono::steady_clock::now() < drained) {
        const long before = host.manager->droppedMessages;
        host.engine.runFrame(1.0 / 60);
        mostPerFrame = std::max(mostPerFrame, host.manager->droppedMessages - before);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_NE(host.player(), nullptr);
    EXPECT_EQ(host.player()->heard, std::vector<std::string>{"after the flood"});
    EXPECT_GT(host.manager->droppedMessages, 1000);
    EXPECT_LE(mostPerFrame, long(NetworkManager::kMaxMessagesPerFrame));
    EXPECT_LE(mostWaiting, LanTransport::kMaxQueuedMessages);
#ifndef __SANITIZE_ADDRESS__  // its quarantine keeps what is freed, a quarter of a gigabyte of it
    EXPECT_LT(residentKb() - memoryBefore, 50 * 1024);
#else
    (void)memoryBefore;
#endif
    int dropLines = 0;
    for (const std::string& l : log.lines()) dropLines += l.find("dropped") != std::string::npos;
    EXPECT_GE(dropLines, 1);
    EXPECT_LE(dropLines, int(seconds) + 2);  // one a second at most
    EXPECT_TRUE(log.contains("unknown hash 12345678"));
}

// Every wait on the other side ends: a host that never answers the connection, a peer that
// connects and never joins (host or client side), and a joined peer that kept the line alive and
// then fell silent. A joined peer that never kept the line alive (a phone that sends nothing of
// the kind) is not dropped for its silence.
TEST(LanDeadlines, EveryWaitOnTheOtherSideEnds) {
    Log::setConsole(false);
    LanSettings quick;
    quick.connectTimeoutSec = 0.3;
    quick.joinTimeoutSec = 0.3;
    quick.silenceTimeoutSec = 0.3;
    {
        SCOPED_TRACE("a host that never accepts");
        RawListener full;
        RawPeer waiting(full.port);  // fills the only place in its queue: the next connect hangs
        Side client(quick);
        client.manager->settings = quick;
        client.manager->networkPort = full.port;
        client.manager->startClient();
        ASSERT_TRUE(pumpUntil({&client}, [&] { return client.manager->connectsFailed == 1; }));
        EXPECT_FALSE(client.manager->isClientActive());
    }
    {
        SCOPED_TRACE("a host that accepts and says nothing");
        RawListener silent;
        Side client;
        client.manager->settings = quick;
        client.manager->networkPort = silent.port;
        client.manager->startClient();
        ASSERT_TRUE(pumpUntil({&client}, [&] { return client.manager->isClientConnected(); }));
        ASSERT_TRUE(pumpUntil({&client}, [&] { return client.manager->joinsTimedOut == 1; }));
        EXPECT_FALSE(client.manager->isClientActive());
    }
    {
        SCOPED_TRACE("a client that connects and never joins, or sends half a message");
        Side host;
        host.manager->settings = quick;
        host.manager->networkPort = 0;
        ASSERT_TRUE(host.manager->startServer());
        for (int attempt = 1; attempt <= 2; ++attempt) {
            RawPeer raw(host.manager->listeningPort());
            if (attempt == 2) raw.send({0x10, 0x00, 0x05});
            ASSERT_TRUE(pumpUntil({&host}, [&] { return host.manager->hasClient(); }));
            ASSERT_TRUE(pumpUntil({&host}, [&] { return host.manager->joinsTimedOut == attempt; }));
            EXPECT_FALSE(host.manager->hasClient());
            EXPECT_TRUE(raw.closedByPeer());
            EXPECT_TRUE(host.manager->isServerActive());  // the seat is free for the next one
        }
    }
    for (const bool keptAlive : {true, false}) {
        SCOPED_TRACE(keptAlive ? "a joined peer that kept the line alive" : "a joined peer that never did");
        Side host;
        host.manager->settings = quick;
        host.manager->networkPort = 0;
        ASSERT_TRUE(host.manager->startServer());
        RawPeer raw(host.manager->listeningPort());
        ASSERT_TRUE(pumpUntil({&host}, [&] { return host.manager->hasClient(); }));
        host.manager->markJoined();
        if (keptAlive) host.manager->heardKeepalive();
        // Three times the silence allowed.
        const auto wait = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
        const bool dropped =
            pumpUntil({&host},
                      [&] { return host.manager->connectionsLost == 1 || std::chrono::steady_clock::now() > wait; }) &&
            host.manager->connectionsLost == 1;
        EXPECT_EQ(dropped, keptAlive);
        EXPECT_EQ(host.manager->hasClient(), !keptAlive);
    }
}

// A peer that stops reading while this side goes on sending is dropped once a megabyte waits for
// it, instead of this side holding ever more.
TEST_F(Connected, APeerThatStopsReadingIsDropped) {
    client.manager->stopClient();
    ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.manager->hasClient(); }));
    RawPeer raw(host.manager->listeningPort());
    ASSERT_TRUE(pumpUntil({&host}, [&] { return host.player() != nullptr; }));
    const int lostBefore = host.manager->connectionsLost;
    NetWriter w;
    ASSERT_TRUE(w.text(std::string(30000, 'x')));
    for (int i = 0; i < 4000 && host.manager->hasClient(); ++i) {
        host.player()->sendClientCall("RpcEcho", kEchoCall, w.bytes());
        host.engine.runFrame(1.0 / 60);
    }
    EXPECT_FALSE(host.manager->hasClient());
    EXPECT_EQ(host.manager->connectionsLost, lostBefore + 1);
}

TEST(LanDiscovery, ListenersHearTheirOwnKeyAndVersionOnly) {
    Log::setConsole(false);
    LanSettings s;
    s.broadcastPort = freePort(SOCK_DGRAM);
    // The broadcast address of the loopback network, which keeps the announcements on this
    // machine.
    s.broadcastAddress = "127.255.255.255";
    s.broadcastIntervalSec = 0.05;
    Side announcer(s), listener(s), otherVersion(s);
    auto* mine = &listener.engine.scene().createObject("Discovery").addComponent<Listener>();
    auto* other = &otherVersion.engine.scene().createObject("Discovery").addComponent<Listener>();
    ASSERT_TRUE(mine->startAsClient());
    ASSERT_TRUE(other->initialize());
    // Changed after initialize() and before startAsClient(), so that listening begins with the
    // raised number.
    other->broadcastVersion = s.broadcastVersion + 1;
    ASSERT_TRUE(other->startAsClient());

    // A foreign game on the same port, and stray bytes.
    LanTransport foreign;
    std::string why;
    // Only the key differs from what the listener expects, besides the text, which would show up
    // in mine->from if the key were ignored.
    auto foreignBytes = NetAnnouncement{s.broadcastKey + 1, s.broadcastVersion, 0, "foreign"}.encode();
    ASSERT_TRUE(foreign.startAnnouncing({"127.255.255.255"}, s.broadcastPort, *foreignBytes, 0.05, why)) << why;

    auto* host = &announcer.engine.scene().createObject("Discovery").addComponent<Listener>();
    ASSERT_TRUE(host->startAsServer());
    // Two entries show that the announcement is repeated, not sent once.
    ASSERT_TRUE(pumpUntil({&announcer, &listener, &otherVersion}, [&] { return mine->from.size() >= 2; }));
    for (const std::string& f : mine->from) EXPECT_EQ(f, "127.0.0.1 TovinVsMurak");
    // This listener had its frames in the same loop as the first, so it had as much chance to hear
    // the announcements.
    EXPECT_TRUE(other->from.empty());  // another version of the game does not answer
    // Announcing stops when asked.
    host->stopBroadcast();
    foreign.stopAnnouncing();
    // Announcements received before the stop may still be waiting. A frame, a pause and another
    // frame deliver them, and clear() then forgets them. The second pause of 200 ms spans four
    // intervals of 50 ms, so a sender still running would be noticed.
    listener.engine.runFrame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    listener.engine.runFrame(1.0 / 60);
    mine->from.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    listener.engine.runFrame(1.0 / 60);
    EXPECT_TRUE(mine->from.empty());
}

}  // namespace
}  // namespace tvm
