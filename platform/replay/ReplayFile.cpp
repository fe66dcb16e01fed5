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

namespace tvm {
namespace {

constexpr char kMagic[8] = {'T', 'V', 'M', 'R', 'E', 'P', 'L', 'Y'};
constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;

// Flags of an input event: the pointer's and keys' state, then which positions follow.
enum InputBits : std::uint8_t {
    kHeld = 1,
    kPressed = 2,
    kReleased = 4,
    kDown = 8,
    kBack = 16,
    kFocusChange = 32,
    kFocusGained = 64,
};
enum PositionBits : std::uint8_t {
    kPositionWhole = 1,    // both coordinates whole numbers: varint steps from the last ones
    kPositionExact = 2,    // 32-bit floats as they were
    kPressWhole = 4,
    kPressExact = 8,
};

std::uint32_t crc32(const std::string& bytes, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ std::uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
public:
    void byte(std::uint8_t b) { out_.push_back(char(b)); }
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(std::uint8_t(v >> (8 * i)));
    }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(std::uint8_t(v | 0x80));
            v >>= 7;
        }
        byte(std::uint8_t(v));
    }
    void signedVarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void real(double v) { fixed(std::bit_cast<std::uint64_t>(v), 8); }
    void real32(float v) { fixed(std::bit_cast<std::uint32_t>(v), 4); }
    void text(const std::string& s) {
        varint(s.size());
        out_ += s;
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Reads within the bytes it was given; any read past the end, or a value out of its bounds, marks
// the whole read failed and every later read returns zero.
class Reader {
public:
    Reader(const std::string& bytes, std::size_t end) : in_(bytes), end_(end) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t left() const { return end_ - at_; }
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
    std::uint64_t fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(byte()) << (8 * i);
        return v;
    }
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

bool whole(Vec2 p) {
    return std::floor(p.x) == p.x && std::floor(p.y) == p.y && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}

// A position as steps from the last one written (small while the pointer drags), or exactly.
void writePosition(Writer& w, Vec2 p, Vec2& last) {
    if (whole(p) && whole(last)) {
        w.signedVarint(std::int64_t(p.x) - std::int64_t(last.x));
        w.signedVarint(std::int64_t(p.y) - std::int64_t(last.y));
    } else {
        w.real32(p.x);
        w.real32(p.y);
    }
    last = p;
}

std::uint8_t positionKind(Vec2 p, Vec2 last, std::uint8_t wholeBit, std::uint8_t exactBit) {
    return whole(p) && whole(last) ? wholeBit : exactBit;
}

Vec2 readPosition(Reader& r, std::uint8_t bits, std::uint8_t wholeBit, Vec2& last) {
    Vec2 p;
    if (bits & wholeBit) {
        const std::int64_t dx = r.signedVarint(), dy = r.signedVarint();
        // Steps are only written from a whole position, and lead to one within a million pixels.
        constexpr std::int64_t kMax = 1000000;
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

std::string ReplayFile::encode() const {
    Writer w;
    for (char c : kMagic) w.byte(std::uint8_t(c));
    w.fixed(kFormat, 2);
    w.text(gameVersion.substr(0, kMaxText));
    w.text(build.substr(0, kMaxText));
    w.text(scene.substr(0, kMaxText));
    w.fixed(seed, 4);
    w.varint(draws);
    w.real(startTimeSec);
    w.varint(std::uint64_t(startFrame));
    w.real(startDtSec);
    w.varint(std::uint64_t(width));
    w.varint(std::uint64_t(height));
    w.varint(settings.size());
    for (const auto& [key, value] : settings) {
        w.text(key.substr(0, kMaxText));
        w.signedVarint(value);
    }
    w.varint(std::uint64_t(frames));
    w.varint(events.size());
    long lastFrame = 0;
    Vec2 lastPosition, lastPress;
    for (const Event& e : events) {
        w.varint(std::uint64_t(e.frame - lastFrame));
        lastFrame = e.frame;
        w.byte(std::uint8_t(e.kind));
        switch (e.kind) {
            case Event::Kind::Input: {
                const Input::State& s = e.input;
                w.byte(std::uint8_t((s.held ? kHeld : 0) | (s.pressed ? kPressed : 0) | (s.released ? kReleased : 0) |
                                    (s.down ? kDown : 0) | (s.back ? kBack : 0) | (s.focus ? kFocusChange : 0) |
                                    (s.focus && *s.focus ? kFocusGained : 0)));
                std::uint8_t bits = 0;
                if (!(s.position == lastPosition)) bits |= positionKind(s.position, lastPosition, kPositionWhole, kPositionExact);
                if (!(s.pressPosition == lastPress)) bits |= positionKind(s.pressPosition, lastPress, kPressWhole, kPressExact);
                w.byte(bits);
                if (bits & (kPositionWhole | kPositionExact)) writePosition(w, s.position, lastPosition);
                if (bits & (kPressWhole | kPressExact)) writePosition(w, s.pressPosition, lastPress);
                break;
            }
            case Event::Kind::FrameTime: {
                // Whole microseconds (a window's frames) in a few bytes, any other time exactly.
                const double micros = std::round(e.dtSec * 1e6);
                const bool whole = micros >= 1 && micros <= 1e6 && micros / 1e6 == e.dtSec;
                w.byte(whole ? 1 : 0);
                if (whole)
                    w.varint(std::uint64_t(micros));
                else
                    w.real(e.dtSec);
                break;
            }
            case Event::Kind::ScreenSize:
                w.varint(std::uint64_t(e.width));
                w.varint(std::uint64_t(e.height));
                break;
            case Event::Kind::Received: w.text(e.bytes.substr(0, kMaxMessage)); break;
        }
    }
    w.varint(moments.size());
    lastFrame = 0;
    for (const Moment& m : moments) {
        w.varint(std::uint64_t(m.frame - lastFrame));
        lastFrame = m.frame;
        w.signedVarint(m.score);
    }
    return sealed(std::move(w.bytes()));
}

std::string ReplayFile::sealed(std::string body) {
    const std::uint32_t sum = crc32(body, body.size());
    for (int i = 0; i < 4; ++i) body.push_back(char(std::uint8_t(sum >> (8 * i))));
    return body;
}

std::optional<ReplayFile> ReplayFile::decode(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic + 2 + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "it is not a replay of this game";
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - 4;
    const std::uint16_t format = std::uint16_t(std::uint8_t(bytes[8]) | (std::uint8_t(bytes[9]) << 8));
    if (format != kFormat) {
        error = "it is in replay format " + std::to_string(format) + "; this version reads format " +
                std::to_string(kFormat) + " only";
        return std::nullopt;
    }
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= std::uint32_t(std::uint8_t(bytes[body + std::size_t(i)])) << (8 * i);
    if (stored != crc32(bytes, body)) {
        error = "it is damaged (its check sum does not match)";
        return std::nullopt;
    }
    Reader r(bytes, body);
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
        if (!f.settings.empty() && !(f.settings.back().first < key)) r.fail("its settings are not in order");
        f.settings.emplace_back(std::move(key), std::int32_t(value));
    }
    f.frames = long(r.varint(std::uint64_t(kMaxFrames), "number of frames"));
    // Every event takes at least three bytes: no count beyond what the bytes can hold is believed.
    const std::size_t eventCount = std::size_t(r.varint(r.left() / 3, "number of events"));
    long frame = 0;
    Vec2 lastPosition, lastPress;
    for (std::size_t i = 0; r.ok() && i < eventCount; ++i) {
        Event e;
        frame += long(r.varint(std::uint64_t(kMaxFrames), "event frame"));
        e.frame = frame;
        if (e.frame < 1 || e.frame > f.frames) r.fail("an event lies outside its frames");
        e.kind = Event::Kind(r.byte());
        switch (e.kind) {
            case Event::Kind::Input: {
                const std::uint8_t flags = r.byte(), bits = r.byte();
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
                s.position = bits & 3 ? readPosition(r, bits, kPositionWhole, lastPosition) : lastPosition;
                s.pressPosition = bits & 12 ? readPosition(r, bits, kPressWhole, lastPress) : lastPress;
                break;
            }
            case Event::Kind::FrameTime:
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
            case Event::Kind::Received: e.bytes = r.text(kMaxMessage, "message"); break;
            default: r.fail("it holds an event of an unknown kind");
        }
        f.events.push_back(std::move(e));
    }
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
    if (!in && !in.eof()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return decode(all.str(), error);
}

bool ReplayFile::save(const std::string& path) const {
    const std::string temporary = path + ".part";
    const std::string bytes = encode();
    bool ok = false;
    if (std::FILE* out = std::fopen(temporary.c_str(), "wb")) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        ok = std::fclose(out) == 0 && ok;
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        Log::warning("Cannot write the replay " + path);
        return false;
    }
    return true;
}

std::optional<ReplayFile::Moment> ReplayFile::bestMoment() const {
    std::optional<Moment> best;
    for (const Moment& m : moments)
        if (!best || m.score >= best->score) best = m;
    return best;
}

}  // namespace tvm
