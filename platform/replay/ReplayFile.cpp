/*
 * Turns a recorded game into bytes and back, and moves those bytes to and from disk. decode checks
 * length, magic, format and check sum in that order, then walks the body with a Reader, holding
 * each value to its limits before a ReplayFile is returned. Frames, clock readings and whole
 * pointer positions are stored as differences, so events and moments must be read in file order
 * with their running values. load feeds decode, and save passes encode's bytes to saveBytes.
 */
#include "platform/replay/ReplayFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/replay/ReplayFormat.h"
#include "platform/replay/ReplayWriter.h"

namespace tvm {
namespace {

using namespace ReplayFormat;

// Compared with the size on disk before load reads anything into memory.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// Reads within the bytes it was given; any read past the end, or a value out of its bounds, marks
// the whole read failed and every later read returns zero.
class Reader {
public:
    // Keeps a reference to the bytes, which must outlive the Reader. The end is passed separately
    // so that the check sum stays out of reach.
    Reader(const std::string& bytes, std::size_t end) : in_(bytes), end_(end) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t left() const { return end_ - at_; }
    // The first reason is kept, since later failures usually follow from it. The message doubles
    // as the failure flag, so it must not be empty.
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    std::uint8_t byte() {
        if (!ok() || at_ >= end_) {
            fail("it ends too early");
            return 0;
        }
        return std::uint8_t(in_[at_++]);
    }
    // Least significant byte first: 0x34 0x12 gives 0x1234, whatever the machine's own byte order.
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(byte()) << (8 * i);
        return v;
    }
    // Seven bits per byte, lowest first, with the top bit meaning that more follow: 0xAC 0x02 is
    // 44 + (2 << 7) = 300. Ten bytes are the most accepted. Past the end byte() returns 0, which
    // has no top bit and so ends the loop.
    std::uint64_t varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number in it is too long");
        return 0;
    }
    std::uint64_t varint(std::uint64_t max, const char* what) {
        const std::uint64_t v = varint();
        if (v > max) fail(std::string("its ") + what + " is out of range");
        return ok() ? v : 0;
    }
    // The lowest bit carries the sign, so small steps either way stay short: 0, 1, 2, 3 stand for
    // 0, -1, 1, -2.
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    double real(const char* what) {
        const double v = std::bit_cast<double>(fixed(8));
        if (!std::isfinite(v)) fail(std::string("its ") + what + " is not a number");
        return ok() ? v : 0;
    }
    float real32(const char* what) {
        const float v = std::bit_cast<float>(std::uint32_t(fixed(4)));
        if (!std::isfinite(v)) fail(std::string("its ") + what + " is not a number");
        return ok() ? v : 0;
    }
    std::string text(std::size_t max, const char* what) {
        const std::size_t n = std::size_t(varint(max, what));
        if (!ok()) return {};
        // Checked against the bytes left before copying, as substr would quietly return a shorter
        // string.
        if (n > left()) {
            fail("it ends too early");
            return {};
        }
        std::string s = in_.substr(at_, n);
        at_ += n;
        return s;
    }

private:
    const std::string& in_;
    std::size_t end_;
    std::size_t at_ = 0;
    std::string error_;
};

// Reads one position, either as whole-pixel steps from `last` or as two raw floats, and moves
// `last` on for the next call. From (100, 200), stored numbers 6 and 3 are steps of 3 and -2,
// giving (103, 198).
Vec2 readPosition(Reader& r, std::uint8_t bits, std::uint8_t wholeBit, Vec2& last) {
    Vec2 p;
    if (bits & wholeBit) {
        const std::int64_t dx = r.signedVarint(), dy = r.signedVarint();
        // Steps are only written from a whole position, and lead to one within a million pixels.
        constexpr std::int64_t kMax = 1000000;
        // The steps are bounded before they are added, so the sums below cannot overflow; two
        // positions within the limit are always less than 2 * kMax apart.
        if (!whole(last) || dx <= -2 * kMax || dx >= 2 * kMax || dy <= -2 * kMax || dy >= 2 * kMax) {
            r.fail("a pointer position is out of range");
            return last;
        }
        const std::int64_t x = std::int64_t(last.x) + dx, y = std::int64_t(last.y) + dy;
        if (x <= -kMax || x >= kMax || y <= -kMax || y >= kMax) r.fail("a pointer position is out of range");
        p = {float(x), float(y)};
    } else {
        p.x = r.real32("pointer position");
        p.y = r.real32("pointer position");
    }
    last = p;
    return p;
}

}  // namespace

// Events go in one by one in their stored order; the frame count and moments come last, where
// decode expects them.
std::string ReplayFile::encode() const {
    ReplayWriter w(*this);
    for (const Event& e : events) w.add(e);
    return w.finish(frames, moments);
}

// The sum covers the whole body, magic and format included, and is appended lowest byte first:
// 0x12345678 becomes 78 56 34 12.
std::string ReplayFile::sealed(std::string body) {
    const std::uint32_t sum = ~ReplayWriter::crc(ReplayWriter::kCrcStart, body.data(), body.size());
    for (int i = 0; i < 4; ++i) body.push_back(char(std::uint8_t(sum >> (8 * i))));
    return body;
}

std::optional<ReplayFile> ReplayFile::decode(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic + 2 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "it is not a replay of this game";
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - 4;
    // The casts to unsigned matter: a plain char may be signed, and a byte above 0x7F would then
    // spread ones over the high bits. Format is tested before the check sum so that another format
    // is reported as such, not as damage.
    const std::uint16_t format = std::uint16_t(std::uint8_t(bytes[8]) | (std::uint8_t(bytes[9]) << 8));
    if (format != kFormat) {
        error = "it is in replay format " + std::to_string(format) + "; this version reads format " +
                std::to_string(kFormat) + " only";
        return std::nullopt;
    }
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= std::uint32_t(std::uint8_t(bytes[body + std::size_t(i)])) << (8 * i);
    if (stored != ~ReplayWriter::crc(ReplayWriter::kCrcStart, bytes.data(), body)) {
        error = "it is damaged (its check sum does not match)";
        return std::nullopt;
    }
    Reader r(bytes, body);
    // Steps over the magic and format, already checked above.
    for (std::size_t i = 0; i < sizeof kMagic + 2; ++i) r.byte();
    ReplayFile f;
    f.gameVersion = r.text(kMaxText, "version");
    f.build = r.text(kMaxText, "build");
    f.scene = r.text(kMaxText, "scene name");
    f.seed = std::uint32_t(r.fixed(4));
    f.draws = r.varint();
    f.startTimeSec = r.real("start time");
    f.startFrame = long(r.varint(std::uint64_t(kMaxFrames), "start frame"));
    f.startDtSec = r.real("frame time");
    f.width = int(r.varint(16384, "screen width"));
    f.height = int(r.varint(16384, "screen height"));
    const std::size_t settingCount = std::size_t(r.varint(kMaxSettings, "number of settings"));
    for (std::size_t i = 0; r.ok() && i < settingCount; ++i) {
        std::string key = r.text(kMaxText, "setting name");
        const std::int64_t value = r.signedVarint();
        if (value < INT32_MIN || value > INT32_MAX) r.fail("a setting is out of range");
        // Strictly rising keys also rule out duplicates. A bad entry may still be appended, but
        // the loop then stops and the whole result is dropped at the end.
        if (!f.settings.empty() && !(f.settings.back().first < key)) r.fail("its settings are not in order");
        f.settings.emplace_back(std::move(key), std::int32_t(value));
    }
    const std::size_t carriedCount = std::size_t(r.varint(kMaxCarried, "number of carried states"));
    for (std::size_t i = 0; r.ok() && i < carriedCount; ++i) {
        std::string name = r.text(kMaxText, "carried state's name");
        std::string state = r.text(kMaxCarriedBytes, "carried state");
        if (!f.carried.empty() && !(f.carried.back().first < name)) r.fail("its carried states are not in order");
        f.carried.emplace_back(std::move(name), std::move(state));
    }
    // Each event stores its distance from the previous one: 5, 0, 3 mean frames 5, 5 and 8, so
    // several events may share a frame.
    long frame = 0;
    std::int64_t lastClockMs = 0;
    Vec2 lastPosition, lastPress;
    for (std::uint8_t kind; r.ok() && (kind = r.byte()) != kEndOfEvents;) {
        if (f.events.size() >= kMaxEvents) r.fail("it holds too many events");
        Event e;
        e.kind = Event::Kind(kind);
        frame += long(r.varint(std::uint64_t(kMaxFrames), "event frame"));
        e.frame = frame;
        if (e.frame < 1) r.fail("an event lies outside its frames");
        switch (e.kind) {
            case Event::Kind::Input: {
                const std::uint8_t flags = r.byte(), bits = r.byte();
                // The low two bits describe the position and the next two the press position; in
                // each pair, both set is a contradiction. Focus can be gained only in an event
                // that says focus changed.
                if (flags & 0x80 || bits & 0xF0 || (bits & 3) == 3 || (bits & 12) == 12 ||
                    (flags & kFocusGained && !(flags & kFocusChange)))
                    r.fail("an input event is malformed");
                Input::State& s = e.input;
                s.held = flags & kHeld;
                s.pressed = flags & kPressed;
                s.released = flags & kReleased;
                s.down = flags & kDown;
                s.back = flags & kBack;
                if (flags & kFocusChange) s.focus = bool(flags & kFocusGained);
                // With neither bit of a pair set, the position is unchanged and repeats the last
                // one. Pointer and press positions each follow their own chain.
                s.position = bits & 3 ? readPosition(r, bits, kPositionWhole, lastPosition) : lastPosition;
                s.pressPosition = bits & 12 ? readPosition(r, bits, kPressWhole, lastPress) : lastPress;
                break;
            }
            case Event::Kind::FrameTime:
                // Form 1 is whole microseconds, so 16667 gives 0.016667 s; form 0 is the exact
                // double, for times that need it.
                if (const std::uint8_t form = r.byte(); form == 1)
                    e.dtSec = double(r.varint(1000000, "frame time")) / 1e6;
                else if (form == 0)
                    e.dtSec = r.real("frame time");
                else
                    r.fail("a frame time is malformed");
                if (e.dtSec <= 0 || e.dtSec > 1) r.fail("a frame time is out of range");
                break;
            case Event::Kind::ScreenSize:
                e.width = int(r.varint(16384, "screen width"));
                e.height = int(r.varint(16384, "screen height"));
                break;
            case Event::Kind::Received:
                e.channel = r.byte();
                if (e.channel == 0) r.fail("a received piece has no channel");
                e.bytes = r.text(kMaxReceivedBytes, "received piece");
                break;
            case Event::Kind::Clock: {
                // Readings never go back, and stay within a few centuries of the clock's start.
                constexpr std::int64_t kMaxClockMs = std::int64_t(1) << 43;
                const std::int64_t step = r.signedVarint();
                // The step is tested on its own first, so adding it to the last reading cannot
                // overflow. The first step counts from 0: steps 5000 and 16 read as 5000 and 5016.
                if (step < 0 || step > kMaxClockMs || lastClockMs + step > kMaxClockMs)
                    r.fail("a clock reading is out of range");
                e.clockMs = lastClockMs = r.ok() ? lastClockMs + step : 0;
                break;
            }
            case Event::Kind::Text: {
                const std::uint8_t key = r.byte();
                e.key = TextEvent::Kind(key);
                e.field = r.text(kMaxText, "input field's name");
                e.text = r.text(kMaxTypedText, "typed text");
                // A field's whole text, or one key: text, a backspace or enter (these two bare).
                if (key > std::uint8_t(TextEvent::Kind::Enter) || (!e.field.empty() && key != 0) ||
                    (key != 0 && !e.text.empty()))
                    r.fail("a typed text is malformed");
                break;
            }
            default: r.fail("it holds an event of an unknown kind");
        }
        // An event that failed partway is never kept.
        if (r.ok()) f.events.push_back(std::move(e));
    }
    f.frames = long(r.varint(std::uint64_t(kMaxFrames), "number of frames"));
    // The frame count follows the events in the file, so this can only be tested now. Event frames
    // never decrease, so checking the last covers them all.
    if (!f.events.empty() && f.events.back().frame > f.frames) r.fail("an event lies outside its frames");
    // A moment takes at least two bytes, one for each number, so with 10 bytes left no more than 5
    // can be claimed.
    const std::size_t momentCount = std::size_t(r.varint(r.left() / 2, "number of moments"));
    frame = 0;
    for (std::size_t i = 0; r.ok() && i < momentCount; ++i) {
        frame += long(r.varint(std::uint64_t(kMaxFrames), "moment frame"));
        const std::int64_t score = r.signedVarint();
        if (frame < 1 || frame > f.frames || score < INT32_MIN || score > INT32_MAX) r.fail("a moment is out of range");
        f.moments.push_back({frame, std::int32_t(score)});
    }
    if (r.ok() && r.left() != 0) r.fail("it has bytes after its end");
    if (r.ok() && (f.startDtSec < 0 || f.startDtSec > 1 || f.width < 1 || f.height < 1 || f.scene.empty()))
        r.fail("its start is out of range");
    // Failures found while reading the body all end here, so a partly filled replay never reaches
    // the caller.
    if (!r.ok()) {
        error = "it is damaged (" + r.error() + ")";
        return std::nullopt;
    }
    return f;
}

std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "it cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = "it is far too large for a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // Catches a file that could not be opened. An empty file passes and is refused by decode for
    // its length.
    if (!in && !in.eof()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return decode(all.str(), error);
}

bool ReplayFile::save(const std::string& path) const { return saveBytes(path, encode()); }

// The bytes go to a neighbouring ".part" file that replaces the target only once written and
// closed without error, so a failed write leaves an earlier replay at that path as it was.
bool ReplayFile::saveBytes(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".part";
    bool ok = false;
    if (std::FILE* out = std::fopen(temporary.c_str(), "wb")) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        ok = std::fclose(out) == 0 && ok;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        // Passing ec keeps remove from throwing; its result is ignored, as the save has already
        // failed.
        std::filesystem::remove(temporary, ec);
        Log::warning("Cannot write the replay " + path);
        return false;
    }
    return true;
}

// Moments are in frame order, so >= lets a later equal win: scores 5, 9, 9 give the third.
std::optional<ReplayFile::Moment> ReplayFile::bestMoment() const {
    std::optional<Moment> best;
    for (const Moment& m : moments)
        if (!best || m.score >= best->score) best = m;
    return best;
}

}  // namespace tvm
