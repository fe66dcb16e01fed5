// The replay file: what is written is read back exactly, and bytes that are not a whole replay of
// this format are refused with a reason, whatever they hold.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <string>

#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayWriter.h"

using namespace tvm;

namespace {

// Two builders make replays in memory: a local game, and a networked one that starts from it and
// merges more events in. The tests encode these, then decode them as they are, cut, altered by a
// bit, or with a value out of range and encoded again. Comparisons are by value against the built
// replay, so doubles, empty strings and event order all have to survive. The last test feeds the
// same events one at a time to a writer and compares its bytes with the one-step encoding.
ReplayFile sample() {
    ReplayFile f;
    f.gameVersion = "0.1";
    f.build = "abc123";
    f.scene = "TovinVsMurak";
    f.seed = 4000000000u;
    f.draws = 123456789;
    f.startTimeSec = 12.345678901234;
    f.startFrame = 740;
    f.startDtSec = 1.0 / 60;
    f.width = 1067;
    f.height = 600;
    // The names rise in byte order, capitals before small letters, as the reader demands. The
    // values include both ends of a 32-bit int.
    f.settings = {{"Current_scene", 3}, {"isWindOn", 1}, {"myCoin", -2147483647 - 1}, {"z", 2147483647}};
    // Frame 5000 is still in range: the last event below sits exactly on it.
    f.frames = 5000;
    using Kind = ReplayFile::Event::Kind;
    auto input = [](long frame, bool held, bool pressed, bool released, Vec2 at, Vec2 press) {
        ReplayFile::Event e;
        e.frame = frame;
        e.kind = Kind::Input;
        e.input.held = e.input.down = held;
        e.input.pressed = pressed;
        e.input.released = released;
        e.input.position = at;
        e.input.pressPosition = press;
        return e;
    };
    ReplayFile::Event dt;
    dt.frame = 1;
    dt.kind = Kind::FrameTime;
    dt.dtSec = 1.0 / 60;  // not whole microseconds: kept exactly
    f.events.push_back(dt);
    f.events.push_back(input(3, true, true, false, {108, 100}, {108, 100}));
    f.events.push_back(input(4, true, false, false, {101, 97}, {108, 100}));
    // Quarters and halves are exact in a float, so comparing for equality is fair here.
    f.events.push_back(input(5, true, false, false, {100.25f, -96.5f}, {108, 100}));  // a touch between pixels
    f.events.push_back(input(9, false, false, true, {100.25f, -96.5f}, {108, 100}));
    // The pointer stays where it was released; what is new in this event is the back and focus
    // flags.
    ReplayFile::Event back = input(20, false, false, false, {100.25f, -96.5f}, {108, 100});
    back.input.back = true;
    back.input.focus = false;
    f.events.push_back(back);
    dt.frame = 21;
    dt.dtSec = 0.016671;  // a window's frame, in whole microseconds
    f.events.push_back(dt);
    // Shares frame 21 with the frame time before it, so the order within one frame is checked too.
    ReplayFile::Event size;
    size.frame = 21;
    size.kind = Kind::ScreenSize;
    size.width = 2400;
    size.height = 1080;
    f.events.push_back(size);
    f.events.push_back(input(5000, true, true, true, {0, 0}, {0, 0}));
    f.moments = {{3, 0}, {400, 2}, {900, 2}, {1500, 1}};
    return f;
}

// A networked game: services' state carried in, what the network brought on two channels, the
// steady clock's readings, and typed text (a field's whole text, and keys for the focused one).
ReplayFile networked() {
    ReplayFile f = sample();
    f.scene = "TvM_Hostnet";
    // The length is given because the state begins with a zero byte, where a plain C string would
    // end: three raw bytes, a space and five letters make 9.
    f.carried = {{"ads", std::string("\0\1\xff state", 9)}, {"configuration", R"({"lan.port":"7777"})"}};
    using Kind = ReplayFile::Event::Kind;
    auto at = [](long frame, Kind kind) {
        ReplayFile::Event e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    std::vector<ReplayFile::Event> more;
    ReplayFile::Event e = at(1, Kind::Clock);
    // 34,560,000,000 ms does not fit in 32 bits, and without LL the product would overflow int.
    e.clockMs = 86400000LL * 400;  // a machine up for 400 days
    more.push_back(e);
    e = at(2, Kind::Clock);
    e.clockMs = 86400000LL * 400 + 17;
    more.push_back(e);
    e = at(2, Kind::Text);
    e.field = "nameInputField";
    e.text = "Ana \xc3\xa9";
    more.push_back(e);
    e = at(3, Kind::Received);
    e.channel = 1;
    // Four bytes with zeros among them, then 300 letters: 304 in all, more than a one-byte length
    // can hold.
    e.bytes = std::string("E\0\x05\x00", 4) + std::string(300, 'm');
    more.push_back(e);
    e.channel = 2;
    e.bytes = "EDConnectionLost";
    more.push_back(e);
    e = at(4, Kind::Text);
    e.text = "x";
    more.push_back(e);
    // A key event must carry no text, or the reader refuses it, so the "x" is cleared before the
    // event is reused.
    e.text.clear();
    e.key = TextEvent::Kind::Backspace;
    more.push_back(e);
    e.key = TextEvent::Kind::Enter;
    more.push_back(e);
    e = at(4, Kind::Clock);
    e.clockMs = 86400000LL * 400 + 17;  // the same millisecond again
    more.push_back(e);
    // In frame order with the local game's events.
    for (const ReplayFile::Event& m : more) {
        // Each event goes after those of its own frame, so equal frames keep the order of adding:
        // channel 1 before channel 2 at frame 3. The clock of frame 1 lands at index 1, leaving
        // the frame time at index 0, where the range tests below change it.
        auto it = f.events.begin();
        while (it != f.events.end() && it->frame <= m.frame) ++it;
        f.events.insert(it, m);
    }
    return f;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    for (const ReplayFile& f : {sample(), networked()}) {
        std::string why;
        const auto back = ReplayFile::decode(f.encode(), why);
        ASSERT_TRUE(back) << f.scene << ": " << why;
        EXPECT_EQ(*back, f) << f.scene;
    }
}

TEST(ReplayFile, ALocalGameIsSmall) {
    const ReplayFile f = sample();
    const std::string bytes = f.encode();
    std::string why;
    const auto back = ReplayFile::decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, f);
    EXPECT_LT(bytes.size(), 256u) << "small: steps between pixels, whole microseconds, counts as varints";
    // The best moment is the highest score, the latest of equals.
    ASSERT_TRUE(back->bestMoment());
    // Frames 400 and 900 both score 2 and frame 1500 only 1, so the tie goes to 900.
    EXPECT_EQ(back->bestMoment()->frame, 900);
    EXPECT_FALSE(ReplayFile{}.bestMoment());
}

TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefused) {
    const std::string bytes = networked().encode();
    std::string why;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(ReplayFile::decode(bytes.substr(0, n), why)) << "cut at " << n;
        EXPECT_FALSE(why.empty());
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        // Flipping the lowest bit changes any byte, whatever its value.
        damaged[i] = char(damaged[i] ^ 0x01);
        EXPECT_FALSE(ReplayFile::decode(damaged, why)) << "byte " << i;
    }
    // Bytes left over after a whole replay are refused as well.
    EXPECT_FALSE(ReplayFile::decode(bytes + "x", why));
}

TEST(ReplayFile, TheReasonSaysWhatIsWrong) {
    const std::string bytes = sample().encode();
    std::string otherFormat = bytes;
    // Byte 8 holds the format number. The rest stays as encoded for format 2, so the reader has to
    // name the format before it reports damage.
    otherFormat[8] = 1;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"nothing", "", "not a replay of this game"},
        {"another file", std::string(100, 'a'), "not a replay of this game"},
        {"the format before", otherFormat, "replay format 1; this version reads format 2 only"},
        {"cut short", bytes.substr(0, bytes.size() - 1), "damaged"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReplayFile::decode(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ReplayFile, ValuesOutOfTheirRangeAreRefusedEvenWithAGoodCheckSum) {
    // Each case breaks one rule and is encoded whole, so only the reader's own checks can catch it.
    auto broken = [](auto change) {
        // The networked replay is the base because some cases need its carried state, received
        // bytes or typed text.
        ReplayFile f = networked();
        change(f);
        return f.encode();
    };
    // A failure prints the index from 0 in this list, so case 6 is the start time that is not a
    // number. Swapped and repeated carried names are both refused: names must strictly rise.
    const std::string cases[] = {
        broken([](ReplayFile& f) { f.events[1].frame = f.frames + 1; f.events.back().frame = f.frames + 1; }),
        broken([](ReplayFile& f) { f.events[0].dtSec = 0; }),
        broken([](ReplayFile& f) { f.events[0].dtSec = 5; }),
        broken([](ReplayFile& f) { f.settings = {{"b", 1}, {"a", 2}}; }),
        broken([](ReplayFile& f) { f.scene.clear(); }),
        broken([](ReplayFile& f) { f.width = 0; }),
        broken([](ReplayFile& f) { f.startTimeSec = std::numeric_limits<double>::quiet_NaN(); }),
        broken([](ReplayFile& f) { f.moments.push_back({f.frames + 5, 1}); }),
        broken([](ReplayFile& f) { std::swap(f.carried[0], f.carried[1]); }),
        broken([](ReplayFile& f) { f.carried.push_back(f.carried.back()); }),
        broken([](ReplayFile& f) {
            // The frame 4 reading equals that of frame 2, which is allowed; one less makes it 16
            // ms after a reading of 17.
            for (auto& e : f.events)
                if (e.kind == ReplayFile::Event::Kind::Clock && e.frame == 4) e.clockMs -= 1;  // the clock goes back
        }),
        broken([](ReplayFile& f) {
            // Channels 1 and 2 are accepted in the base replay; 0 is not.
            for (auto& e : f.events)
                if (e.kind == ReplayFile::Event::Kind::Received) e.channel = 0;
        }),
        broken([](ReplayFile& f) {
            // An event that names a field sets its whole text, so it cannot be a key press too.
            for (auto& e : f.events)
                if (e.kind == ReplayFile::Event::Kind::Text && !e.field.empty()) e.key = TextEvent::Kind::Enter;
        }),
        broken([](ReplayFile& f) {
            for (auto& e : f.events)
                if (e.kind == ReplayFile::Event::Kind::Text && e.key == TextEvent::Kind::Backspace) e.text = "x";
        }),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::string why;
        EXPECT_FALSE(ReplayFile::decode(cases[i], why)) << "case " << i;
        EXPECT_NE(why.find("damaged"), std::string::npos) << "case " << i << ": " << why;
    }
}

TEST(ReplayFile, AFileFinishedAfterACrashReadsBackWithEveryEventSoFar) {
    const ReplayFile f = networked();
    // The replay passed in already holds its events, yet they are added again below; the bytes
    // match encode() only if the writer does not count them twice.
    ReplayWriter w(f);
    for (const ReplayFile::Event& e : f.events) w.add(e);
    EXPECT_EQ(w.finish(f.frames, f.moments), f.encode());
    const std::string path = ::testing::TempDir() + "/crash.tvmreplay";
    // Truncating matters: bytes left from a longer earlier file would follow the replay and get it
    // refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // The same writer has already finished once, so finish() must leave its gathered events
    // usable.
    ASSERT_TRUE(w.writeAfterCrash(fd, f.frames));
    ::close(fd);
    std::string why;
    const auto back = ReplayFile::load(path, why);
    ASSERT_TRUE(back) << why;
    ReplayFile expected = f;
    expected.moments.clear();  // a crash keeps the game, not its moments
    EXPECT_EQ(*back, expected);
    std::remove(path.c_str());
}

}  // namespace
