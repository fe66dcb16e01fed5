/*
 * Turns events and call answers into byte strings and back. A piece is its tag followed by fields
 * in a fixed order, numbers as varints and byte runs behind their length; an event carries every
 * field whatever its kind, so writer and reader must change together. PieceReader remembers the
 * first failure, which lets readEvent and readAnswer read field after field and check once at the
 * end.
 */
#include "platform/lan/LanTape.h"

namespace tvm {
namespace {

constexpr std::size_t kMaxAddress = 255;
constexpr std::size_t kMaxText = 4096;
constexpr std::size_t kMaxDatagram = 65535;

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(char(std::uint8_t(v | 0x80)));
        v >>= 7;
    }
    out.push_back(char(std::uint8_t(v)));
}

void putBytes(std::string& out, std::string_view bytes) {
    putVarint(out, bytes.size());
    out.append(bytes);
}

// Reads within the piece; once anything is out of bounds every read fails.
class PieceReader {
public:
    explicit PieceReader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool finished() const { return ok_ && at_ == in_.size(); }
    std::uint8_t byte() {
        if (!ok_ || at_ >= in_.size()) return fail();
        return std::uint8_t(in_[at_++]);
    }
    // At most ten bytes are read. Past the end byte() gives 0, which has no continuation bit, so
    // the loop stops at once and ok_ keeps the failure.
    std::uint64_t varint(std::uint64_t max) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v <= max ? v : fail();
        }
        return fail();
    }
    std::string_view bytes(std::size_t max) {
        const std::size_t n = std::size_t(varint(max));
        // at_ never passes the end, so the subtraction cannot wrap, while at_ + n could for a huge
        // n. The view returned points into the piece and has to be copied to outlive it.
        if (!ok_ || n > in_.size() - at_) return fail(), std::string_view();
        const std::string_view out = in_.substr(at_, n);
        at_ += n;
        return out;
    }

private:
    std::uint8_t fail() {
        ok_ = false;
        return 0;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace

std::string LanTape::event(const LanEvent& e) {
    std::string out(1, kEvent);
    out.push_back(char(e.kind));
    putVarint(out, e.connection);
    putVarint(out, e.message.type);
    putBytes(out, std::string_view(reinterpret_cast<const char*>(e.message.body.data()), e.message.body.size()));
    putBytes(out, e.address);
    putBytes(out, std::string_view(reinterpret_cast<const char*>(e.datagram.data()), e.datagram.size()));
    putBytes(out, e.text);
    return out;
}

std::optional<LanEvent> LanTape::readEvent(std::string_view piece) {
    PieceReader r(piece);
    if (r.byte() != std::uint8_t(kEvent)) return std::nullopt;
    LanEvent e;
    const std::uint8_t kind = r.byte();
    // Kinds are stored by number, so reordering the enum changes what old pieces mean, and a kind
    // placed after Log is refused here. A failed read gives 0 and is caught by finished().
    if (kind > std::uint8_t(LanEvent::Kind::Log)) return std::nullopt;
    e.kind = LanEvent::Kind(kind);
    e.connection = r.varint(UINT64_MAX);
    e.message.type = std::uint16_t(r.varint(UINT16_MAX));
    const std::string_view body = r.bytes(NetMessage::kMaxBodyBytes);
    e.message.body.assign(body.begin(), body.end());
    e.address = std::string(r.bytes(kMaxAddress));
    const std::string_view datagram = r.bytes(kMaxDatagram);
    e.datagram.assign(datagram.begin(), datagram.end());
    e.text = std::string(r.bytes(kMaxText));
    // Bytes left over are refused just as missing ones are.
    if (!r.finished()) return std::nullopt;
    return e;
}

std::string LanTape::answer(char tag, const Answer& a) {
    std::string out(1, tag);
    out.push_back(a.ok ? 1 : 0);
    putVarint(out, a.value);
    putBytes(out, a.error);
    return out;
}

std::optional<LanTape::Answer> LanTape::readAnswer(std::string_view piece) {
    PieceReader r(piece);
    // An empty piece reads as tag 0, which matches none of the four.
    const std::uint8_t tag = r.byte();
    if (tag != kHost && tag != kConnect && tag != kAnnounce && tag != kListen) return std::nullopt;
    Answer a;
    const std::uint8_t ok = r.byte();
    if (ok > 1) return std::nullopt;
    a.ok = ok == 1;
    a.value = r.varint(UINT64_MAX);
    a.error = std::string(r.bytes(kMaxText));
    if (!r.finished()) return std::nullopt;
    return a;
}

}  // namespace tvm
