/*
 * Pins down the bytes of the network format, without sockets or engines. Values go through
 * NetWriter and are compared with literal bytes, and the same bytes go back through NetReader, so
 * an error shared by both directions cannot cancel out. The later tests build on this: message
 * frames are cut out of a stream by NetStreamDecoder and taken apart by NetCall, and announcements
 * are encoded and decoded. Damaged input is tried at each level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A value with its one exact encoding; the test both writes the value and reads the bytes.
struct PackedCase {
    std::uint32_t value;
    Bytes bytes;
};

// Every boundary of the packed form, and a value inside each width.
const std::vector<PackedCase> kPacked{
    {0, {0x00}},
    {240, {0xF0}},
    {241, {0xF1, 0x01}},
    {1000, {0xF3, 0xF8}},
    {2287, {0xF8, 0xFF}},
    {2288, {0xF9, 0x00, 0x00}},
    {3000, {0xF9, 0x02, 0xC8}},
    {67823, {0xF9, 0xFF, 0xFF}},
    {67824, {0xFA, 0xF0, 0x08, 0x01}},
    {16777215, {0xFA, 0xFF, 0xFF, 0xFF}},
    {16777216, {0xFB, 0x00, 0x00, 0x00, 0x01}},
    {0xD5054EA8, {0xFB, 0xA8, 0x4E, 0x05, 0xD5}},
    {4294967295u, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
};

// Up to 240 the value is its own byte. Two bytes hold value - 240, with the upper part added to
// 241: for 1000 that is 760 = 2 * 256 + 248, so F3 F8. After F9 come two bytes of value - 2288,
// high byte first: 3000 gives 712, so 02 C8. After FA and FB the plain value follows in three or
// four bytes, low byte first.
TEST(NetWire, PackedIntegersHaveTheirExactBytesBothWays) {
    for (const auto& c : kPacked) {
        NetWriter w;
        w.packedUInt32(c.value);
        EXPECT_EQ(w.bytes(), c.bytes) << c.value;
        NetReader r(c.bytes);
        EXPECT_EQ(r.packedUInt32(), c.value);
        EXPECT_TRUE(r.finished()) << c.value;
    }
}

TEST(NetWire, IntsTravelAsTheirTwosComplementPattern) {
    // The sign gets no special treatment, so every negative number has its top bit set and takes
    // the full five bytes, even -1. Positive ones stay short: 625 - 240 = 385 = 1 * 256 + 129,
    // hence F2 81.
    const std::vector<std::pair<std::int32_t, Bytes>> cases{
        {-1, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}},
        {-2, {0xFB, 0xFE, 0xFF, 0xFF, 0xFF}},
        {-8, {0xFB, 0xF8, 0xFF, 0xFF, 0xFF}},
        {2, {0x02}},
        {625, {0xF2, 0x81}},
        {std::numeric_limits<std::int32_t>::min(), {0xFB, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const auto& [v, bytes] : cases) {
        NetWriter w;
        w.packedInt32(v);
        EXPECT_EQ(w.bytes(), bytes) << v;
        NetReader r(bytes);
        EXPECT_EQ(r.packedInt32(), v);
        EXPECT_TRUE(r.finished());
    }
}

TEST(NetWire, SinglesFlagsAndTextsHaveTheirExactBytes) {
    NetWriter w;
    w.single(1.0f);
    w.single(-2.5f);
    w.flag(true);
    w.flag(false);
    EXPECT_TRUE(w.text(""));
    // An absent text is written as a count of zero, exactly like an empty one, so the reader
    // returns "" for both and cannot tell them apart.
    w.absentText();
    EXPECT_TRUE(w.text("Tovin"));
    EXPECT_TRUE(w.text("\xC3\xA9"));  // one character, two bytes
    // Singles are their IEEE 754 bits with the low byte first: 1.0 is 3F800000 and -2.5 is
    // C0200000. A text has a two-byte count, also low byte first, ahead of its bytes.
    const Bytes expected{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x01, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x05, 0x00, 'T',  'o',  'v',  'i',  'n',  0x02, 0x00, 0xC3, 0xA9};
    EXPECT_EQ(w.bytes(), expected);

    NetReader r(expected);
    EXPECT_EQ(r.single(), 1.0f);
    EXPECT_EQ(r.single(), -2.5f);
    EXPECT_TRUE(r.flag());
    EXPECT_FALSE(r.flag());
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.text(), "");
    EXPECT_EQ(r.text(), "Tovin");
    EXPECT_EQ(r.text(), "\xC3\xA9");
    EXPECT_TRUE(r.finished());
}

TEST(NetWire, TextsUpToTheLimitAreSentAndLongerOnesRefused) {
    const std::string longest(NetWriter::kMaxTextBytes, 'a');
    NetWriter w;
    ASSERT_TRUE(w.text(longest));
    ASSERT_EQ(w.bytes().size(), 2 + longest.size());
    // FF 7F is 0x7FFF, so the longest text has 32767 bytes.
    EXPECT_EQ(w.bytes()[0], 0xFF);
    EXPECT_EQ(w.bytes()[1], 0x7F);
    NetReader r(w.bytes());
    EXPECT_EQ(r.text(), longest);
    EXPECT_TRUE(r.finished());

    NetWriter refused;
    EXPECT_FALSE(refused.text(longest + "a"));
    // A refused text leaves nothing behind, not even its count, which would put a reader out of
    // step.
    EXPECT_TRUE(refused.bytes().empty());

    // A count of 32768 is refused on reading too, even when the bytes are there.
    Bytes tooLong{0x00, 0x80};
    // All 32768 announced bytes are supplied, so the read can only fail on the limit and not for
    // lack of data.
    tooLong.resize(2 + 32768, 'a');
    NetReader big(tooLong);
    EXPECT_EQ(big.text(), "");
    EXPECT_FALSE(big.ok());
}

// A failed read returns zero or an empty text and uses up whatever was left. Callers can therefore
// read several values in a row and check once at the end.
TEST(NetWire, ReadsThatRunPastTheEndFailAndStayFailed) {
    const std::vector<Bytes> truncated{
        {},                        // nothing at all
        {0xF1},                    // two-byte form cut short
        {0xF9, 0x00},              // three-byte form
        {0xFA, 0x00, 0x00},        // four-byte form
        {0xFB, 0x00, 0x00, 0x00},  // five-byte form
        {0xFC},
        {0xFF},  // no such first byte for a 32-bit value
    };
    for (const Bytes& b : truncated) {
        NetReader r(b);
        EXPECT_EQ(r.packedUInt32(), 0u);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.remaining(), 0u);
    }
    const Bytes shortText{0x05, 0x00, 'a', 'b'};
    NetReader t(shortText);
    EXPECT_EQ(t.text(), "");
    EXPECT_FALSE(t.ok());
    EXPECT_FALSE(t.flag());  // later reads give nothing either
    const Bytes shortSingle{0x00, 0x00, 0x80};
    NetReader s(shortSingle);
    EXPECT_EQ(s.single(), 0.0f);
    EXPECT_FALSE(s.ok());
    const Bytes extra{0x01, 0x02};
    NetReader e(extra);
    // Takes the 01 and leaves the 02. ok() only says that no read has failed, while finished()
    // also demands that nothing remains.
    e.packedUInt32();
    EXPECT_TRUE(e.ok());
    EXPECT_FALSE(e.finished());  // a byte left over: not one well-formed value
}

TEST(NetWire, AMessageFrameCarriesSizeTypeHashObjectIdAndArguments) {
    NetWriter args;
    args.packedInt32(-1);
    const auto frame = NetMessage::call(NetMessage::kClientCall, 0xD5054EA8, 1, args.bytes()).frame();
    ASSERT_TRUE(frame);
    // The size 0B counts the body alone: five bytes of hash, one of object id and five of
    // arguments make 11. The two size bytes and two type bytes come on top, 15 in all.
    const Bytes expected{0x0B, 0x00, 0x02, 0x00, 0xFB, 0xA8, 0x4E, 0x05, 0xD5, 0x01, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(*frame, expected);

    NetStreamDecoder d;
    d.feed(*frame);
    NetMessage m;
    ASSERT_EQ(d.next(m), NetStreamDecoder::Result::Message);
    EXPECT_EQ(m.type, NetMessage::kClientCall);
    const auto call = NetCall::parse(m.body);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->hash, 0xD5054EA8u);
    EXPECT_EQ(call->objectId, 1u);
    NetReader r(call->arguments);
    EXPECT_EQ(r.packedInt32(), -1);
    EXPECT_TRUE(r.finished());
    // The only message has been taken out, so the decoder asks for more and does not return it
    // again.
    EXPECT_EQ(d.next(m), NetStreamDecoder::Result::NeedMore);
}

TEST(NetWire, TheStreamIsSplitIntoMessagesWhateverPiecesArrive) {
    Bytes stream;
    // These ids pack into one, two and four bytes, which gives frames of different lengths: 5, 6
    // and 8 bytes.
    for (std::uint32_t id : {1u, 300u, 70000u}) {
        const auto f = NetMessage::playerObject(id).frame();
        stream.insert(stream.end(), f->begin(), f->end());
    }
    NetStreamDecoder d;
    std::vector<std::uint32_t> ids;
    for (std::uint8_t b : stream) {  // one byte at a time: the worst split there is
        // The span points at a loop variable that is gone in the next round, so feed() has to keep
        // its own copy of the bytes.
        d.feed(std::span<const std::uint8_t>(&b, 1));
        NetMessage m;
        while (d.next(m) == NetStreamDecoder::Result::Message) {
            NetReader r(m.body);
            ids.push_back(r.packedUInt32());
            EXPECT_TRUE(r.finished());
        }
    }
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 300, 70000}));
    EXPECT_EQ(d.buffered(), 0u);
}

TEST(NetWire, AnUnknownMessageTypeMakesTheStreamMalformed) {
    NetStreamDecoder d;
    // One body byte is announced and present, so the message is complete and the type 7 is the
    // only reason to reject it.
    const Bytes bad{0x01, 0x00, 0x07, 0x00, 0x00};
    d.feed(bad);
    NetMessage m;
    EXPECT_EQ(d.next(m), NetStreamDecoder::Result::Malformed);
    const auto good = NetMessage::playerObject(1).frame();
    d.feed(*good);  // nothing after a malformed message is trusted
    EXPECT_EQ(d.next(m), NetStreamDecoder::Result::Malformed);
}

// A body of exactly the maximum size still gets a frame. One byte more yields an empty optional,
// not a frame whose size field has wrapped round.
TEST(NetWire, AMessageBodyIsLimitedBySixteenBits) {
    NetMessage m{NetMessage::kCommand, Bytes(NetMessage::kMaxBodyBytes, 0)};
    EXPECT_TRUE(m.frame());
    m.body.push_back(0);
    EXPECT_FALSE(m.frame());
}

TEST(NetWire, AnnouncementsRoundTripAndRejectAnythingElse) {
    // The three numbers all differ, so a mix-up of fields between encode() and decode() would
    // show.
    const NetAnnouncement a{5183, 1, 2, "TovinVsMurak"};
    const auto bytes = a.encode();
    ASSERT_TRUE(bytes);
    const auto back = NetAnnouncement::decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, 5183);
    EXPECT_EQ(back->version, 1);
    EXPECT_EQ(back->subVersion, 2);
    EXPECT_EQ(back->data, "TovinVsMurak");
    Bytes longer = *bytes;
    longer.push_back(0);
    EXPECT_FALSE(NetAnnouncement::decode(longer));
    // An announcement must fill its bytes exactly: one byte too many was refused above, and one
    // too few is refused here.
    EXPECT_FALSE(NetAnnouncement::decode(std::span<const std::uint8_t>(*bytes).first(bytes->size() - 1)));
}

}  // namespace
}  // namespace tvm
