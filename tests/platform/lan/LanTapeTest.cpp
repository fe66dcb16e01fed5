// The local-network layer's pieces on a replay's tape read back as they were written, and a piece
// that is cut, padded or of another kind is refused whole; a transport playing a tape opens no
// socket, answers its calls as recorded and gives each frame's events back in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/NetworkTape.h"
#include "platform/lan/LanTape.h"
#include "platform/lan/LanTransport.h"

namespace tvm {
namespace {

bool same(const LanEvent& a, const LanEvent& b) {
    return a.kind == b.kind && a.connection == b.connection && a.message.type == b.message.type &&
           a.message.body == b.message.body && a.address == b.address && a.datagram == b.datagram && a.text == b.text;
}

std::vector<LanEvent> events() {
    std::vector<LanEvent> out;
    LanEvent e;
    e.kind = LanEvent::Kind::Accepted;
    e.connection = 1;
    e.text = "127.0.0.1:40000";
    out.push_back(e);
    e = {};
    e.kind = LanEvent::Kind::Message;
    e.connection = (1ull << 40) + 3;
    e.message.type = NetMessage::kCommand;
    e.message.body.assign(NetMessage::kMaxBodyBytes, 0xAB);
    out.push_back(e);
    e = {};
    e.kind = LanEvent::Kind::Broadcast;
    e.address = "127.0.0.1";
    e.datagram = {0, 1, 2, 255};
    out.push_back(e);
    e = {};
    e.kind = LanEvent::Kind::Disconnected;
    e.connection = 2;
    e.text = "End of file";
    out.push_back(e);
    return out;
}

TEST(LanTape, EventsAndAnswersReadBackAsTheyWereAndDamagedPiecesAreRefused) {
    for (const LanEvent& e : events()) {
        const std::string piece = LanTape::event(e);
        const auto back = LanTape::readEvent(piece);
        ASSERT_TRUE(back) << int(e.kind);
        EXPECT_TRUE(same(*back, e)) << int(e.kind);
        for (std::size_t n = 0; n < piece.size(); n += 1 + piece.size() / 200)
            EXPECT_FALSE(LanTape::readEvent(piece.substr(0, n))) << "cut at " << n;
        EXPECT_FALSE(LanTape::readEvent(piece + "x")) << "padded";
        EXPECT_FALSE(LanTape::readAnswer(piece)) << "an event is not an answer";
    }
    std::string unknownKind = LanTape::event(events()[0]);
    unknownKind[1] = 7;
    EXPECT_FALSE(LanTape::readEvent(unknownKind));

    const LanTape::Answer answers[] = {{true, 50123, ""}, {false, 0, "Address already in use"}, {true, 1ull << 50, ""}};
    for (char tag : {LanTape::kHost, LanTape::kConnect, LanTape::kAnnounce, LanTape::kListen})
        for (const LanTape::Answer& a : answers) {
            const std::string piece = LanTape::answer(tag, a);
            const auto back = LanTape::readAnswer(piece);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->ok, a.ok);
            EXPECT_EQ(back->value, a.value);
            EXPECT_EQ(back->error, a.error);
            EXPECT_FALSE(LanTape::readAnswer(piece.substr(0, piece.size() - 1)));
            EXPECT_FALSE(LanTape::readEvent(piece));
        }
}

// A tape of one frame's pieces, in order.
class OneFrameTape : public NetworkTape {
public:
    std::vector<std::string> pieces;
    std::size_t next = 0;
    std::vector<std::string> strays;
    bool playing() const override { return true; }
    void record(Channel, std::string_view) override {}
    std::optional<std::string> play(Channel channel, char tag) override {
        EXPECT_EQ(channel, Channel::LocalNetwork);
        if (next >= pieces.size() || pieces[next][0] != tag) return std::nullopt;
        return pieces[next++];
    }
    void strayed(Channel, std::string_view what) override { strays.emplace_back(what); }
};

TEST(LanTape, APlayingTransportAnswersAsRecordedAndOpensNothing) {
    OneFrameTape tape;
    tape.pieces = {LanTape::answer(LanTape::kHost, {true, 1, ""}), LanTape::answer(LanTape::kListen, {false, 0, "busy"})};
    for (const LanEvent& e : events()) tape.pieces.push_back(LanTape::event(e));
    tape.pieces.push_back(LanTape::answer(LanTape::kConnect, {true, 9, ""}));
    LanTransport transport;
    transport.setTape(&tape);
    std::string why;
    // Port 1 cannot be hosted on by a test: only the tape can say yes.
    EXPECT_TRUE(transport.host(1, why));
    EXPECT_EQ(transport.hostPort(), 1);
    EXPECT_FALSE(transport.startListening(1, why));
    EXPECT_EQ(why, "busy");
    const std::vector<LanEvent> got = transport.takeEvents();
    ASSERT_EQ(got.size(), events().size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], events()[i])) << i;
    EXPECT_TRUE(transport.send({1, 2, 3})) << "a replay sends nothing, and says it went";
    EXPECT_EQ(transport.connect("127.0.0.1", 1), 9u);
    EXPECT_TRUE(tape.strays.empty());
    // Asked for what the tape does not hold: the replay has strayed, and it is said.
    EXPECT_EQ(transport.connect("127.0.0.1", 1), 0u);
    EXPECT_EQ(tape.strays.size(), 1u);
}

}  // namespace
}  // namespace tvm
