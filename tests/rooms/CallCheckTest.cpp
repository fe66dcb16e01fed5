// The server's check of a relayed call on its bytes: it must take, refuse and measure each frame
// as the full parse of the same frame does, at the wire's edges and at the limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rooms/rooms.pb.h"
#include "server/CallCheck.h"

namespace tvm::rooms {
namespace {

// Writes n seven bits at a time, lowest first, with the top bit set on each byte but the last: 300
// gives 0x2c with the top bit, 0xac, then 0x02. The loop tests at its end so that 0 still gives
// one byte. The result is as short as it can be, so the cases that want a padded length spell out
// its bytes themselves.
std::string varint(std::uint64_t n) {
    std::string out;
    do {
        out += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
        n >>= 7;
    } while (n != 0);
    return out;
}

// The tag is the finished wire byte, field number times 8 plus wire type, not the field number:
// 0x12 is field 2 with type 2, length-delimited. As it is written as a single byte without a
// varint, it must stay below 0x80, which limits this helper to field numbers up to 15.
std::string field(int tag, const std::string& payload) { return std::string(1, static_cast<char>(tag)) + varint(payload.size()) + payload; }

// Builds the inside of a call, without the 0x4a tag and length that the cases wrap around it. The
// bytes in more go in raw after the arguments, with no tag or length added, so a case can append a
// second method, an unknown field or a malformed tail.
std::string call(const std::string& method, const std::vector<std::string>& args, const std::string& more = "") {
    std::string out = "\x08\x01" + field(0x12, method);
    for (const auto& a : args) out += field(0x1a, a);
    return out + more;
}

// Has the same tag as an argument in call(), but one level further in: this is the text within an
// argument, so passing it through call() wraps it twice.
std::string text(const std::string& s) { return field(0x1a, s); }

// Opens all the groups before closing any, so they nest rather than follow each other: groups(2)
// is 2b 2b 2c 2c. The depth limit of the parse counts enclosing messages too, which is why the
// cases allow 98 groups in the call but only 97 inside an argument, one message deeper.
std::string groups(int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += "\x2b";  // field 5, a group
    for (int i = 0; i < depth; ++i) out += "\x2c";
    return out;
}

TEST(CallCheck, TakesRefusesAndMeasuresEachFrameAsTheFullParseDoes) {
    struct Case {
        const char* what;
        std::string body;
        bool whole;  // the body is the call field alone
    };
    const std::string aim = call("aim", {"\x0d\x00\x00\x80\x3f", "\x08\x96\x01", "\x20\x01"});
    // Cases come in pairs around an edge where they can, one on each side. In the text past its
    // argument's end, the text claims five bytes and its argument holds two; the three x bytes
    // after it would fill the gap for a check that looked only at the call's end. The literal
    // before "aim" is split because a hex escape takes every hex digit that follows, and the a
    // would join \x03.
    const std::vector<Case> cases{
        {"a call as the game writes it", field(0x4a, aim), true},
        {"a chat line in UTF-8", field(0x4a, call("chat", {text("h\xc3\xa9llo \xe2\x9c\x93")})), true},
        {"a method that is not UTF-8", field(0x4a, call("a\xc3(", {})), true},
        {"a text that is an overlong encoding", field(0x4a, call("chat", {text("\xc0\xaf")})), true},
        {"a text that is a surrogate", field(0x4a, call("chat", {text("\xed\xa0\x80")})), true},
        {"unknown fields of every kind", field(0x4a, call("go", {"\x28\x01"}, "\x2b\x08\x01\x2c\x31" + std::string(8, 'x') + "\x35xxxx" + field(0x2a, "zz"))), true},
        {"a text overwritten by a number", field(0x4a, call("chat", {text(std::string(300, 'a')) + "\x08\x01"})), true},
        {"a number overwritten by a long text", field(0x4a, call("chat", {"\x08\x01" + text(std::string(300, 'a'))})), true},
        {"the method twice: the last counts", field(0x4a, call(std::string(60, 'm'), {}, field(0x12, "aim"))), true},
        {"a method too long", field(0x4a, call(std::string(49, 'm'), {})), true},
        {"no method", field(0x4a, "\x08\x01"), true},
        {"seventeen arguments", field(0x4a, call("aim", std::vector<std::string>(17, "\x08\x01"))), true},
        {"a method with the wrong wire type is an unknown field", field(0x4a, call("aim", {}, "\x10\x05")), true},
        {"field number zero", field(0x4a, call("aim", {}, std::string("\x02\x00", 2))), true},
        {"tag zero", field(0x4a, call("aim", {}, std::string("\x00", 1))), true},
        {"wire type six", field(0x4a, call("aim", {}, "\x2e")), true},
        {"a group never closed", field(0x4a, call("aim", {}, "\x2b\x08\x01")), true},
        {"a group closed by another number", field(0x4a, call("aim", {}, "\x2b\x34")), true},
        {"an end of group with no group", field(0x4a, call("aim", {}, "\x2c")), true},
        {"an end of group inside an argument", field(0x4a, call("aim", {"\x2c"})), true},
        {"groups nested as deep as the parse allows", field(0x4a, call("aim", {}, groups(98))), true},
        {"groups nested one deeper", field(0x4a, call("aim", {}, groups(99))), true},
        {"groups in an argument as deep as allowed", field(0x4a, call("aim", {groups(97)})), true},
        {"groups in an argument one deeper", field(0x4a, call("aim", {groups(98)})), true},
        {"an argument past the call's end", field(0x4a, aim + "\x1a\x05\x08\x01"), true},
        {"a text past its argument's end", field(0x4a, call("aim", {"\x1a\x05xx"}, "xxx")), true},
        {"a varint of ten bytes", field(0x4a, call("aim", {}, "\x08" + std::string(9, '\xff') + "\x01")), true},
        {"a varint of eleven bytes", field(0x4a, call("aim", {}, "\x08" + std::string(10, '\xff') + "\x01")), true},
        {"a length of five bytes", field(0x4a, call("aim", {}, std::string("\x2a\x82\x80\x80\x80\x00xx", 8))), true},
        {"a length of six bytes", field(0x4a, call("aim", {}, std::string("\x2a\x82\x80\x80\x80\x80\x00xx", 9))), true},
        {"the call's own length in six bytes", "\x4a" + std::string("\x85\x80\x80\x80\x80", 5) + std::string(1, '\0') + "\x12\x03" "aim", false},
        {"the call's length in five bytes", "\x4a" + std::string("\x85\x80\x80\x80\x00", 5) + "\x12\x03" "aim", true},
        {"a tag of five bytes", field(0x4a, call("aim", {}, std::string("\xa8\x80\x80\x80\x00\x01", 6))), true},
        {"a truncated tag", field(0x4a, call("aim", {}, "\xa8")), true},
        {"a heartbeat", "\x52\x02\x08\x01", false},
        {"a call and more", field(0x4a, aim) + "\x52\x02\x08\x01", false},
        {"a call cut short", "\x4a" + varint(aim.size() + 1) + aim, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string_view bytes;
        // Only this expectation is written by hand in the table; everything after it is compared
        // with the parse. A failed ASSERT leaves the whole test, so later cases do not run, and
        // the trace names the one that failed.
        ASSERT_EQ(CallCheck::wholeCall(c.body, bytes), c.whole);
        if (!c.whole) continue;
        const CallCheck check = CallCheck::of(bytes);
        wire::ClientMessage m;
        const bool parsed = m.ParseFromArray(c.body.data(), static_cast<int>(c.body.size()));
        ASSERT_EQ(check.wellFormed, parsed);
        // A failed parse can leave the message partly filled, so the sizes are compared only for
        // frames that both sides accept.
        if (!parsed) continue;
        // Counts only arguments that still hold a text once parsed, since the last value written
        // to an argument wins: 300 letters followed by a number count as 0, a number followed by
        // 300 letters as 300. Sizes are in bytes, not characters.
        std::size_t longest = 0;
        for (const auto& v : m.call().args()) {
            if (v.has_s()) longest = std::max(longest, v.s().size());
        }
        EXPECT_EQ(check.methodSize, m.call().method().size());
        EXPECT_EQ(check.args, static_cast<std::size_t>(m.call().args_size()));
        EXPECT_EQ(check.longestText, longest);
        // The limits are spelled out here instead of being read from CallCheck, so changing them
        // there makes the edge cases fail until this line agrees. A method of 49 bytes, 17
        // arguments or a text of 300 bytes is well formed and yet outside them.
        const bool within = !m.call().method().empty() && m.call().method().size() <= 48 && m.call().args_size() <= 16 &&
                            longest <= 256;
        EXPECT_EQ(check.withinLimits(), within);
    }
}

}  // namespace
}  // namespace tvm::rooms
