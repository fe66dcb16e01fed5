/*
 * Pins the wire format of the duel's message catalogue, so that a change to a name, a hash or an
 * encoded byte fails here first. One table holds the expected names, a second holds sample
 * arguments with their expected bytes, and both follow the catalogue's own order. The tests walk
 * the catalogue and the samples with generic lambdas, because each row has its own argument type.
 * Each sample is encoded, compared with its bytes, decoded again, and then damaged in several ways
 * that the readers must refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "duel/DuelMessages.h"
#include "lan/HostnetMessages.h"
#include "online/RoomCallArguments.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"
#include "platform/rooms/rooms.pb.h"

namespace tvm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The names and hashes each row had on the wire before the catalogue: a changed one would leave
// older phones unable to understand newer ones.
struct Names {
    std::string row, roomMethod, command;
    std::uint32_t commandHash;
    std::string clientCall;
    std::uint32_t clientCallHash;
    // Member-wise equality lets whole vectors of rows be compared in one expectation.
    bool operator==(const Names&) const = default;
};

// The order counts, since the vectors are compared element by element. An empty string with a zero
// hash marks a network that does not carry the row: RoomCollision has just a room method, SendName
// just the local network's pair.
const std::vector<Names> kPinnedNames{
    {"SendName", "", "CmdSendName", 0x6332D313, "RpcSendName", 0x6022C0E9},
    {"SendMouseVars", "sendMouseVars", "CmdSendMouseVars", 0xD9DEB0E9, "RpcSendMouseVars", 0x7407F8D3},
    {"SendCollisionPoint", "", "CmdSendCollisionPoint", 0x928F1C06, "RpcSendCollisionPoint", 0xA168365C},
    {"RoomCollision", "sendCollisionPoint", "", 0, "", 0},
    {"RestartSend", "restartSend", "CmdRestartSend", 0xB079FD57, "RpcRestartSend", 0x454837C1},
    {"PauseSend", "pauseSend", "CmdPauseSend", 0x33F781BE, "RpcPauseSend", 0xD5054EA8},
    {"WindSend", "windSend", "CmdWindSend", 0xD652C890, "RpcWindSend", 0xD342B666},
    {"SendButtonPressed", "sendButtonPressed", "CmdSendButtonPressed", 0xC9B6C108, "RpcSendButtonPressed", 0x1CC603F2},
    {"SendShotCount", "sendShotCount", "", 0, "", 0},
    {"ChatSend", "chatSend", "", 0, "", 0},
};

template <class A>
Names namesOf(const DuelMessage<A>& m) {
    // A row leaves the names of a network it does not use null, and building a std::string from
    // null is undefined, so null becomes the empty text used in the pinned table.
    const auto text = [](const char* s) { return std::string(s ? s : ""); };
    return {m.name,
            text(m.roomMethod),
            text(m.lan.command),
            m.lan.commandHash,
            text(m.lan.clientCall),
            m.lan.clientCallHash};
}

Bytes chars(Bytes head, const std::string& s) {
    head.insert(head.end(), s.begin(), s.end());
    return head;
}

// One row's sample arguments and their bytes as the code before the catalogue wrote them: on the
// local network the arguments alone, on the room service the call's list of values.
template <class A>
struct Case {
    const DuelMessage<A>& message;
    A sample;
    // Left empty when the row does not travel on that network; the round-trip test checks this
    // against the row itself.
    Bytes lan;
    Bytes room;
};

// A tuple, because each Case has a different argument type. Entries must stand in catalogue order.
// On the local network small integers take one byte and larger ones a prefix: 625 is F2 81, as
// (0xF2 - 241) * 256 + 0x81 + 240 = 625, and -1 is FB followed by four FF bytes. In the room bytes
// each value is a 1A field with its length, and integers are zigzag-coded: 3 becomes 06, -1
// becomes 01, and 625 becomes 1250, written E2 09.
const auto kCases = std::make_tuple(
    Case<std::string>{DuelMessages::SendName, "Ana", {0x03, 0x00, 'A', 'n', 'a'}, {}},
    Case<MouseVars>{
        DuelMessages::SendMouseVars,
        {100.5f, 2.0f, 3},
        {0x00, 0x00, 0xC9, 0x42, 0x00, 0x00, 0x00, 0x40, 0x03},
        {0x1A, 0x05, 0x15, 0x00, 0x00, 0xC9, 0x42, 0x1A, 0x05, 0x15, 0x00, 0x00, 0x00, 0x40, 0x1A, 0x02, 0x08, 0x06}},
    Case<CollisionPoint>{DuelMessages::SendCollisionPoint,
                         {1.0f, -2.5f, "Body", 10, 4, 625, 2300},
                         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0x04, 0x00, 'B',
                          'o',  'd',  'y',  0x0A, 0x04, 0xF2, 0x81, 0xF9, 0x00, 0x0C},
                         {}},
    Case<RoomCollisionPoint>{
        DuelMessages::RoomCollision,
        {{1.0f, -2.5f, "Body", 10, 4, 625, 2300}, 3, false, true},
        {},
        {0x1A, 0x05, 0x15, 0x00, 0x00, 0x80, 0x3F, 0x1A, 0x05, 0x15, 0x00, 0x00, 0x20, 0xC0, 0x1A, 0x06, 0x1A, 0x04,
         'B',  'o',  'd',  'y',  0x1A, 0x02, 0x08, 0x14, 0x1A, 0x02, 0x08, 0x08, 0x1A, 0x03, 0x08, 0xE2, 0x09, 0x1A,
         0x03, 0x08, 0xF8, 0x23, 0x1A, 0x02, 0x08, 0x06, 0x1A, 0x02, 0x20, 0x00, 0x1A, 0x02, 0x20, 0x01}},
    Case<std::int32_t>{DuelMessages::RestartSend, 2, {0x02}, {0x1A, 0x02, 0x08, 0x04}},
    Case<std::int32_t>{DuelMessages::PauseSend, -1, {0xFB, 0xFF, 0xFF, 0xFF, 0xFF}, {0x1A, 0x02, 0x08, 0x01}},
    Case<WindVars>{DuelMessages::WindSend,
                   {-8, true},
                   {0xFB, 0xF8, 0xFF, 0xFF, 0xFF, 0x01},
                   {0x1A, 0x02, 0x08, 0x0F, 0x1A, 0x02, 0x20, 0x01}},
    Case<std::string>{DuelMessages::SendButtonPressed, "tovinarrow2_pressed",
                      chars({0x13, 0x00}, "tovinarrow2_pressed"),
                      chars({0x1A, 0x15, 0x1A, 0x13}, "tovinarrow2_pressed")},
    Case<ShotCount>{DuelMessages::SendShotCount, {7, true}, {}, {0x1A, 0x02, 0x08, 0x0E, 0x1A, 0x02, 0x20, 0x01}},
    Case<ChatLine>{DuelMessages::ChatSend, {"hi there", true}, {}, [] {
                       // Built in steps because chars() puts the text last, while here the flag's
                       // value has to follow it. The lengths nest: 8 characters, plus 2 bytes of
                       // tag and length, give the outer 0x0A.
                       Bytes b = chars({0x1A, 0x0A, 0x1A, 0x08}, "hi there");
                       b.insert(b.end(), {0x1A, 0x02, 0x20, 0x01});
                       return b;
                   }()});

// The list of values as the room service's protocol carries it.
Bytes roomBytes(const std::vector<rooms::CallArg>& args) {
    rooms::wire::Call call;
    for (const auto& a : args) {
        // A variant holds one alternative at a time, so at most one of the tests below sets the
        // value. A false flag is still written, as 20 00 in the RoomCollision sample.
        rooms::wire::Value& v = *call.add_args();
        if (auto* i = std::get_if<std::int32_t>(&a)) v.set_i(*i);
        if (auto* f = std::get_if<float>(&a)) v.set_f(*f);
        if (auto* s = std::get_if<std::string>(&a)) v.set_s(*s);
        if (auto* b = std::get_if<bool>(&a)) v.set_b(*b);
    }
    const std::string s = call.SerializeAsString();
    return Bytes(s.begin(), s.end());
}

template <class A>
bool same(const A& a, const A& b) {
    // Compares the field lists, so the argument types need no equality operator of their own.
    return messageFields(a) == messageFields(b);
}

template <class F>
void forEachCase(F&& f) {
    // The comma fold visits the cases from left to right, which keeps the order that the names
    // test compares.
    std::apply([&f](const auto&... c) { (f(c), ...); }, kCases);
}

TEST(DuelMessages, EveryRowKeepsTheNamesAndHashesOlderPhonesUse) {
    std::vector<Names> rows;
    DuelMessages::forEach([&rows](const auto& m) { rows.push_back(namesOf(m)); });
    EXPECT_EQ(rows, kPinnedNames);
    std::vector<Names> cased;
    forEachCase([&cased](const auto& c) { cased.push_back(namesOf(c.message)); });
    EXPECT_EQ(cased, rows);  // every row has its case below
}

// Uniqueness is shown by counting: a set drops duplicates, so its size falls below the counter
// when two rows share a name or hash. With the pinned rows, seven travel on the local network and
// give 14 names and 14 hashes, and eight have a room method.
TEST(DuelMessages, NamesAndHashesAreUniqueAndEveryRowTravels) {
    std::set<std::string> rowNames, methods, lanNames;
    std::set<std::uint32_t> hashes;
    std::size_t methodCount = 0, lanCount = 0;
    DuelMessages::forEach([&](const auto& m) {
        SCOPED_TRACE(m.name);
        EXPECT_TRUE(rowNames.insert(m.name).second);
        EXPECT_TRUE(m.onLan() || m.onRooms());
        if (m.onRooms()) {
            ++methodCount;
            methods.insert(m.roomMethod);
        }
        if (m.onLan()) {
            lanCount += 2;
            // Must come before the insert below, which would build a string from a null pointer.
            ASSERT_NE(m.lan.clientCall, nullptr);
            lanNames.insert({m.lan.command, m.lan.clientCall});
            hashes.insert({m.lan.commandHash, m.lan.clientCallHash});
        }
    });
    EXPECT_EQ(methods.size(), methodCount);
    EXPECT_EQ(lanNames.size(), lanCount);
    EXPECT_EQ(hashes.size(), lanCount);
    // The local network's table is the catalogue's rows that it carries.
    EXPECT_EQ(lanCount, 2 * kHostnetMessages.size());
    // Together with the equal sizes above, this ties the local network's table to the hashes
    // collected from the catalogue.
    for (const HostnetMessageNames& n : kHostnetMessages) {
        EXPECT_TRUE(hashes.count(n.commandHash));
        EXPECT_TRUE(hashes.count(n.clientCallHash));
    }
}

TEST(DuelMessages, EveryRowRoundTripsItsArgumentsOnBothNetworks) {
    // A failed ASSERT returns from the lambda for that row alone, so the remaining rows are still
    // checked.
    forEachCase([](const auto& c) {
        using A = typename std::decay_t<decltype(c.message)>::Args;
        SCOPED_TRACE(c.message.name);
        if (c.message.onLan()) {
            NetWriter w;
            EXPECT_TRUE(LanArguments::write(w, c.sample));
            EXPECT_EQ(w.bytes(), c.lan);
            NetReader r(w.bytes());
            const auto back = LanArguments::read<A>(r);
            ASSERT_TRUE(back);
            EXPECT_TRUE(same(*back, c.sample));
            // One byte too many, or one too few, is not one well-formed set.
            Bytes longer = c.lan;
            longer.push_back(0);
            NetReader extra(longer);
            EXPECT_FALSE(LanArguments::read<A>(extra));
            // Needs at least one expected byte. RestartSend has exactly one, so its cut input is
            // empty and must be refused too.
            NetReader cut(std::span<const std::uint8_t>(c.lan).first(c.lan.size() - 1));
            EXPECT_FALSE(LanArguments::read<A>(cut));
        } else {
            EXPECT_TRUE(c.lan.empty());
        }
        if (c.message.onRooms()) {
            const std::vector<rooms::CallArg> args = RoomCallArguments::of(c.sample);
            EXPECT_EQ(roomBytes(args), c.room);
            const auto back = RoomCallArguments::take(c.message, c.message.roomMethod, args);
            ASSERT_TRUE(back);
            EXPECT_TRUE(same(*back, c.sample));
            // The arguments are good here; the method name alone must make take() refuse the call.
            EXPECT_FALSE(RoomCallArguments::take(c.message, std::string(c.message.roomMethod) + "x", args));
            // Relies on each room sample having at least one value, as does the use of front()
            // below.
            std::vector<rooms::CallArg> fewer(args.begin(), args.end() - 1);
            EXPECT_FALSE(RoomCallArguments::read<A>(fewer));
            std::vector<rooms::CallArg> more = args;
            more.push_back(std::int32_t(0));
            EXPECT_FALSE(RoomCallArguments::read<A>(more));
            // The first value of another type: a real for a whole number, a number for the rest.
            std::vector<rooms::CallArg> retyped = args;
            // No conversion between number types is accepted: RestartSend's 2 is replaced by 1.0f,
            // and the leading 100.5f of SendMouseVars by the integer 1, and both reads must fail.
            if (std::holds_alternative<std::int32_t>(args.front()))
                retyped.front() = 1.0f;
            else
                retyped.front() = std::int32_t(1);
            EXPECT_FALSE(RoomCallArguments::read<A>(retyped));
        } else {
            EXPECT_TRUE(c.room.empty());
        }
    });
}

}  // namespace
}  // namespace tvm
