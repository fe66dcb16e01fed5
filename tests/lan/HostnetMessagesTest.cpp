/*
 * Checks the byte format of the local duel's messages in both directions. The table in rows()
 * pairs a message with a writer, the exact argument bytes and a reader. The main test wraps those
 * bytes in a frame, compares it with one built by hand, then takes the frame back through the
 * stream decoder, the call parser and the row's reader. The other tests cover the hash table
 * itself and argument bytes that the readers must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "lan/HostnetMessages.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The packed form of a hash: every hash of the table is above 16777215, so five bytes.
Bytes packedHash(std::uint32_t h) {
    // 0xFB announces a 32-bit value, which follows low byte first: 0x6332D313 becomes FB 13 D3 32
    // 63.
    return {0xFB, std::uint8_t(h), std::uint8_t(h >> 8), std::uint8_t(h >> 16), std::uint8_t(h >> 24)};
}

// The bytes in arguments leave out the frame header, hash and object id, which the test adds, so
// one row serves both the command and the client call.
struct Row {
    HostnetMessage id;
    std::function<void(NetWriter&)> write;
    Bytes arguments;
    std::function<bool(NetReader&)> readsBack;  // true when the decoded values are the written ones
};

const std::vector<Row>& rows() {
    static const std::vector<Row> r{
        {HostnetMessage::SendName,
         [](NetWriter& w) { HostnetArguments::writeText(w, "Ana"); },
         {0x03, 0x00, 'A', 'n', 'a'},
         [](NetReader& rd) { return HostnetArguments::readText(rd) == "Ana"; }},
        {HostnetMessage::SendMouseVars,
         [](NetWriter& w) {
             // Floats travel as their four IEEE bytes, low byte first: 100.5 is 0x42C90000, hence
             // 00 00 C9 42. The status is a packed integer and takes one byte while it is small.
             HostnetArguments::writeMouse(w, {100.5f, 2.0f, 3});
         },
         {0x00, 0x00, 0xC9, 0x42, 0x00, 0x00, 0x00, 0x40, 0x03},
         [](NetReader& rd) {
             auto v = HostnetArguments::readMouse(rd);
             return v && v->x == 100.5f && v->y == 2.0f && v->status == 3;
         }},
        {HostnetMessage::SendCollisionPoint,
         [](NetWriter& w) {
             // The scores show the longer packed forms. 625 is F2 81, read as (0xF2 - 0xF1) * 256
             // + 0x81 + 240. 2300 is F9 00 0C, which is 2288 plus 0x000C with the high byte first.
             HostnetArguments::writeCollision(w, {1.0f, -2.5f, "Body", 10, 4, 625, 2300});
         },
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x04, 0x00, 'B',
          'o',  'd',  'y',  0x0A, 0x04, 0xF2, 0x81, 0xF9, 0x00, 0x0C},
         [](NetReader& rd) {
             auto v = HostnetArguments::readCollision(rd);
             return v && v->x == 1.0f && v->y == -2.5f && v->tag == "Body" && v->tovinPoint == 10 &&
                    v->murakPoint == 4 && v->tovinScore == 625 && v->murakScore == 2300;
         }},
        {HostnetMessage::RestartSend,
         [](NetWriter& w) { HostnetArguments::writeInt(w, 2); },
         {0x02},
         [](NetReader& rd) { return HostnetArguments::readInt(rd) == 2; }},
        {HostnetMessage::PauseSend,
         [](NetWriter& w) { HostnetArguments::writeInt(w, -1); },
         {0xFB, 0xFF, 0xFF, 0xFF, 0xFF},
         [](NetReader& rd) { return HostnetArguments::readInt(rd) == -1; }},
        {HostnetMessage::WindSend,
         [](NetWriter& w) {
             // A negative number is packed as its unsigned 32-bit pattern, so -8 is 0xFFFFFFF8 and
             // needs the five-byte form; the flag adds one byte.
             HostnetArguments::writeWind(w, {-8, true});
         },
         {0xFB, 0xF8, 0xFF, 0xFF, 0xFF, 0x01},
         [](NetReader& rd) {
             auto v = HostnetArguments::readWind(rd);
             return v && v->wind == -8 && v->redraw;
         }},
        {HostnetMessage::SendButtonPressed, [](NetWriter& w) { HostnetArguments::writeText(w, "tovinarrow2_pressed"); },
         [] {
             // The text's length, 19, comes first as two bytes, low byte first, and there is no
             // terminating zero.
             Bytes b{19, 0x00};
             for (char c : std::string("tovinarrow2_pressed")) b.push_back(std::uint8_t(c));
             return b;
         }(),
         [](NetReader& rd) { return HostnetArguments::readText(rd) == "tovinarrow2_pressed"; }},
    };
    return r;
}

TEST(HostnetMessages, EveryCommandAndClientCallHasItsExactBytesAndReadsBack) {
    // A message added to the program without a row here fails at once instead of going untested.
    ASSERT_EQ(rows().size(), kHostnetMessages.size());
    for (const Row& row : rows()) {
        const HostnetMessageNames& names = hostnetMessage(row.id);
        for (auto [type, hash, name] : {std::tuple{NetMessage::kCommand, names.commandHash, names.command},
                                        std::tuple{NetMessage::kClientCall, names.clientCallHash, names.clientCall}}) {
            SCOPED_TRACE(name);
            NetWriter args;
            row.write(args);
            EXPECT_EQ(args.bytes(), row.arguments);
            const auto frame = NetMessage::call(type, hash, 7, args.bytes()).frame();
            ASSERT_TRUE(frame);
            // The size counts what follows the four-byte header: five bytes of hash, one of object
            // id, then the arguments. "Ana" takes 5 argument bytes, so the size is 11 and the
            // frame 15 bytes long. Writing the high byte as 0 holds while the body stays below 256
            // bytes.
            Bytes expected{std::uint8_t(5 + 1 + row.arguments.size()), 0x00, std::uint8_t(type), 0x00};
            for (auto b : packedHash(hash)) expected.push_back(b);
            // Object id 7 is small enough to be packed as a single byte.
            expected.push_back(0x07);
            expected.insert(expected.end(), row.arguments.begin(), row.arguments.end());
            EXPECT_EQ(*frame, expected);

            NetStreamDecoder d;
            d.feed(*frame);
            NetMessage m;
            ASSERT_EQ(d.next(m), NetStreamDecoder::Result::Message);
            EXPECT_EQ(m.type, type);
            const auto call = NetCall::parse(m.body);
            ASSERT_TRUE(call);
            EXPECT_EQ(call->hash, hash);
            EXPECT_EQ(call->objectId, 7u);
            NetReader r(call->arguments);
            EXPECT_TRUE(row.readsBack(r));
        }
    }
}

TEST(HostnetMessages, HashesAreTheTablesAndAllDifferent) {
    std::vector<std::uint32_t> all;
    for (const auto& m : kHostnetMessages) {
        all.push_back(m.commandHash);
        all.push_back(m.clientCallHash);
    }
    // These two literals tie the table to fixed values; the round trip above takes its hashes from
    // the table on both sides and would not notice a changed one.
    EXPECT_EQ(hostnetMessage(HostnetMessage::SendName).commandHash, 0x6332D313u);
    EXPECT_EQ(hostnetMessage(HostnetMessage::SendButtonPressed).clientCallHash, 0x1CC603F2u);
    std::sort(all.begin(), all.end());
    // Equal hashes become neighbours after sorting, so finding no equal pair means that a hash
    // names one call only.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(HostnetMessages, MalformedArgumentsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        NetWriter w;
        HostnetArguments::writeMouse(w, {nan, 1, 2});
        NetReader r(w.bytes());
        EXPECT_FALSE(HostnetArguments::readMouse(r));  // a position that is no number
    }
    {
        NetWriter w;
        HostnetArguments::writeCollision(w, {1, inf, "Body", 0, 0, 0, 0});
        NetReader r(w.bytes());
        EXPECT_FALSE(HostnetArguments::readCollision(r));
    }
    {
        NetWriter w;
        HostnetArguments::writeInt(w, 2);
        // The integer alone would be read, as the restart row shows, so the refusal comes from the
        // byte left over behind it.
        w.flag(true);  // one value too many
        NetReader r(w.bytes());
        EXPECT_FALSE(HostnetArguments::readInt(r));
    }
    {
        const Bytes cut{0x05, 0x00, 'B', 'o'};  // the tag's count runs past the end
        NetReader r(cut);
        EXPECT_FALSE(HostnetArguments::readText(r));
    }
    {
        NetWriter w;
        HostnetArguments::writeWind(w, {3, true});
        Bytes b = w.bytes();
        // The flag is written last, so dropping the final byte leaves just the packed wind, 0x03.
        b.pop_back();  // the flag is missing
        NetReader r(b);
        EXPECT_FALSE(HostnetArguments::readWind(r));
    }
}

}  // namespace
}  // namespace tvm
