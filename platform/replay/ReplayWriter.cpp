/*
 * Builds a replay's bytes in memory as the game goes on. The constructor writes the header into
 * body_, add() appends one event at a time and carries the checksum crc_ along, and finish()
 * returns a copy closed with the end mark, the frame count, the moments and the sum. Frames, clock
 * readings and whole positions are stored as steps from the last ones, so events must be added in
 * frame order and read back in the same order. writeAfterCrash() closes the same body without
 * allocating.
 */
#include "platform/replay/ReplayWriter.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>

#include "platform/replay/ReplayFormat.h"

namespace tvm {
namespace {

using namespace ReplayFormat;

// The byte table of the common reflected CRC-32, worked out at compile time, so it is ready even
// in a signal handler.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Up to ten bytes of a varint into out; how many.
std::size_t putVarint(std::uint64_t v, char* out) noexcept {
    // Seven bits go into a byte, lowest first, and the top bit says that more follow: 300 becomes
    // 0xAC 0x02. A 64-bit value needs at most ten bytes.
    std::size_t n = 0;
    while (v >= 0x80) {
        out[n++] = char(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    out[n++] = char(std::uint8_t(v));
    return n;
}

bool writeAll(int fd, const char* bytes, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t done = ::write(fd, bytes, n);
        // A signal may interrupt the write before any byte is out; that is tried again, while any
        // other error or a write of nothing ends the loop as a failure.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= std::size_t(done);
    }
    return true;
}

}  // namespace

// Takes and returns the sum before its final inversion, so a result can be passed in again to go
// on with more bytes; the callers invert it at the end.
std::uint32_t ReplayWriter::crc(std::uint32_t state, const char* bytes, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) state = kCrcTable[(state ^ std::uint8_t(bytes[i])) & 0xFF] ^ (state >> 8);
    return state;
}

void ReplayWriter::fixed(std::uint64_t v, int bytes) {
    // Lowest byte first whatever the machine's own order: 0x0102 in two bytes is written as 02 01.
    for (int i = 0; i < bytes; ++i) body_.push_back(char(std::uint8_t(v >> (8 * i))));
}

void ReplayWriter::varint(std::uint64_t v) {
    char out[10];
    body_.append(out, putVarint(v, out));
}

// Folds the sign into the lowest bit so that small negative values stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3.
void ReplayWriter::signedVarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }

void ReplayWriter::text(const std::string& s, std::size_t max) {
    // The length written is the one after cutting, so a reader stays in step when a string is
    // longer than max.
    const std::size_t n = std::min(s.size(), max);
    varint(n);
    body_.append(s, 0, n);
}

// A position as steps from the last one written (small while the pointer drags), or exactly.
void ReplayWriter::position(Vec2 p, Vec2& last) {
    // This test must agree with the one by which add() chooses the position bits, since those tell
    // the reader which form follows. From (100, 200) to (103, 198) the steps 3 and -2 take one
    // byte each instead of four.
    if (whole(p) && whole(last)) {
        signedVarint(std::int64_t(p.x) - std::int64_t(last.x));
        signedVarint(std::int64_t(p.y) - std::int64_t(last.y));
    } else {
        fixed(std::bit_cast<std::uint32_t>(p.x), 4);
        fixed(std::bit_cast<std::uint32_t>(p.y), 4);
    }
    last = p;
}

ReplayWriter::ReplayWriter(const ReplayFile& game) {
    body_.append(kMagic, sizeof kMagic);
    fixed(ReplayFile::kFormat, 2);
    text(game.gameVersion);
    text(game.build);
    text(game.scene);
    fixed(game.seed, 4);
    varint(game.draws);
    fixed(std::bit_cast<std::uint64_t>(game.startTimeSec), 8);
    varint(std::uint64_t(game.startFrame));
    fixed(std::bit_cast<std::uint64_t>(game.startDtSec), 8);
    varint(std::uint64_t(game.width));
    varint(std::uint64_t(game.height));
    varint(game.settings.size());
    for (const auto& [key, value] : game.settings) {
        text(key);
        signedVarint(value);
    }
    // The count has to be that of the entries really written; those beyond the limit are left out.
    const std::size_t carried = std::min(game.carried.size(), ReplayFile::kMaxCarried);
    varint(carried);
    for (std::size_t i = 0; i < carried; ++i) {
        text(game.carried[i].first);
        text(game.carried[i].second, ReplayFile::kMaxCarriedBytes);
    }
    crc_ = crc(crc_, body_.data(), body_.size());
}

void ReplayWriter::add(const ReplayFile::Event& e) {
    using Kind = ReplayFile::Event::Kind;
    // An index and not a pointer, because appending may move body_'s memory; the checksum at the
    // end starts from here.
    const std::size_t from = body_.size();
    body_.push_back(char(e.kind));
    // Events at frames 10, 10 and 12 after a last frame of 0 store 10, 0 and 2. A frame lower than
    // the last would wrap to a huge number.
    varint(std::uint64_t(e.frame - lastFrame_));
    lastFrame_ = e.frame;
    switch (e.kind) {
        case Kind::Input: {
            const Input::State& s = e.input;
            // Focus takes two bits because it has three states: unset sets neither, lost sets
            // kFocusChange, and gained sets both.
            body_.push_back(char(std::uint8_t((s.held ? kHeld : 0) | (s.pressed ? kPressed : 0) |
                                              (s.released ? kReleased : 0) | (s.down ? kDown : 0) |
                                              (s.back ? kBack : 0) | (s.focus ? kFocusChange : 0) |
                                              (s.focus && *s.focus ? kFocusGained : 0))));
            // Both choices are made before position() is called, as it replaces the last positions
            // they compare with. An unchanged position sets no bit and writes nothing.
            std::uint8_t bits = 0;
            if (!(s.position == lastPosition_))
                bits |= whole(s.position) && whole(lastPosition_) ? kPositionWhole : kPositionExact;
            if (!(s.pressPosition == lastPress_))
                bits |= whole(s.pressPosition) && whole(lastPress_) ? kPressWhole : kPressExact;
            body_.push_back(char(bits));
            if (bits & (kPositionWhole | kPositionExact)) position(s.position, lastPosition_);
            if (bits & (kPressWhole | kPressExact)) position(s.pressPosition, lastPress_);
            break;
        }
        case Kind::FrameTime: {
            // Whole microseconds (a window's frames) in a few bytes, any other time exactly.
            const double micros = std::round(e.dtSec * 1e6);
            // The short form is used only if dividing back gives the very same double: 0.016 is
            // stored as 16000, while 1/60 does not come back from 16667 and is kept in eight
            // bytes.
            const bool wholeMicros = micros >= 1 && micros <= 1e6 && micros / 1e6 == e.dtSec;
            body_.push_back(char(wholeMicros ? 1 : 0));
            if (wholeMicros)
                varint(std::uint64_t(micros));
            else
                fixed(std::bit_cast<std::uint64_t>(e.dtSec), 8);
            break;
        }
        case Kind::ScreenSize:
            varint(std::uint64_t(e.width));
            varint(std::uint64_t(e.height));
            break;
        case Kind::Received:
            body_.push_back(char(e.channel));
            text(e.bytes, ReplayFile::kMaxReceivedBytes);
            break;
        case Kind::Clock:
            // Steps from the last reading: a byte or two a frame.
            signedVarint(e.clockMs - lastClockMs_);
            // The next step is counted from this reading, so it must follow the one just written.
            lastClockMs_ = e.clockMs;
            break;
        case Kind::Text:
            body_.push_back(char(e.key));
            text(e.field);
            text(e.text, ReplayFile::kMaxTypedText);
            break;
    }
    crc_ = crc(crc_, body_.data() + from, body_.size() - from);
}

std::string ReplayWriter::finish(long frames, const std::vector<ReplayFile::Moment>& moments) const {
    // Works on a copy, so the recording can go on after its bytes were asked for.
    std::string out = body_;
    char buffer[24];
    std::size_t n = 0;
    // Stands where the next event's kind would, which is how a reader knows that the events are
    // over.
    buffer[n++] = char(kEndOfEvents);
    n += putVarint(std::uint64_t(frames), buffer + n);
    n += putVarint(moments.size(), buffer + n);
    out.append(buffer, n);
    long last = 0;
    for (const ReplayFile::Moment& m : moments) {
        // Moments are stored as frame steps too, and so must be in frame order.
        n = putVarint(std::uint64_t(m.frame - last), buffer);
        n += putVarint((std::uint64_t(std::int64_t(m.score)) << 1) ^ std::uint64_t(std::int64_t(m.score) >> 63), buffer + n);
        out.append(buffer, n);
        last = m.frame;
    }
    // Covers all bytes before it, the moments included, but not its own four.
    const std::uint32_t sum = ~crc(kCrcStart, out.data(), out.size());
    for (int i = 0; i < 4; ++i) out.push_back(char(std::uint8_t(sum >> (8 * i))));
    return out;
}

bool ReplayWriter::writeAfterCrash(int fd, long frames) const noexcept {
    // On the stack and large enough: one byte for the end mark, up to ten for the frames, one for
    // the moments and four for the sum make 16.
    char tail[24];
    std::size_t n = 0;
    tail[n++] = char(kEndOfEvents);
    n += putVarint(std::uint64_t(frames), tail + n);
    tail[n++] = 0;  // no moments
    // Goes on from crc_, which add() keeps up to date, so the body need not be summed again.
    const std::uint32_t sum = ~crc(crc_, tail, n);
    for (int i = 0; i < 4; ++i) tail[n++] = char(std::uint8_t(sum >> (8 * i)));
    return writeAll(fd, body_.data(), body_.size()) && writeAll(fd, tail, n);
}

}  // namespace tvm
