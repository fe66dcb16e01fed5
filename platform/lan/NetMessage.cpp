/*
 * Builds the framed messages sent between host and client and cuts a received byte stream back
 * into them. The decoder collects bytes in feed(), and next() is called repeatedly until it needs
 * more; NetCall::parse then splits a call's body.
 */
#include "platform/lan/NetMessage.h"

#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

bool NetMessage::knownType(std::uint16_t type) {
    // A type missing here makes the receiving decoder malformed, so a new one must be added on
    // both sides.
    return type == kClientCall || type == kCommand || type == kPlayerObject;
}

std::optional<std::vector<std::uint8_t>> NetMessage::frame() const {
    if (body.size() > kMaxBodyBytes) return std::nullopt;
    NetWriter w;
    w.uint16(0);
    w.uint16(type);
    std::vector<std::uint8_t> out = w.take();
    out.insert(out.end(), body.begin(), body.end());
    // Fills in the size written as 0 above, low byte first: a body of 300 bytes gives 44 and 1.
    // The limit checked first keeps the high byte within range.
    out[0] = std::uint8_t(body.size() & 0xFF);
    out[1] = std::uint8_t(body.size() >> 8);
    return out;
}

NetMessage NetMessage::call(std::uint16_t type, std::uint32_t hash, std::uint32_t objectId,
                            std::span<const std::uint8_t> arguments) {
    NetWriter w;
    w.packedUInt32(hash);
    w.packedUInt32(objectId);
    NetMessage m{type, w.take()};
    m.body.insert(m.body.end(), arguments.begin(), arguments.end());
    return m;
}

NetMessage NetMessage::playerObject(std::uint32_t objectId) {
    NetWriter w;
    w.packedUInt32(objectId);
    return {kPlayerObject, w.take()};
}

std::optional<NetCall> NetCall::parse(std::span<const std::uint8_t> body) {
    NetReader r(body);
    NetCall c;
    c.hash = r.packedUInt32();
    c.objectId = r.packedUInt32();
    if (!r.ok()) return std::nullopt;
    // A view, not a copy: the body must outlive the NetCall. It may be empty.
    c.arguments = r.rest();
    return c;
}

void NetStreamDecoder::feed(std::span<const std::uint8_t> bytes) {
    if (malformed_) return;
    // Drop what has been handed out before growing the buffer.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 4096) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

NetStreamDecoder::Result NetStreamDecoder::next(NetMessage& out) {
    if (malformed_) return Result::Malformed;
    if (buffered() < NetMessage::kHeaderBytes) return Result::NeedMore;
    NetReader header(std::span<const std::uint8_t>(buffer_).subspan(start_, NetMessage::kHeaderBytes));
    const std::size_t size = header.uint16();
    const std::uint16_t type = header.uint16();
    // Checked before waiting for the body, so a bad header is reported at once and not after up to
    // 65535 more bytes.
    if (!NetMessage::knownType(type)) {
        malformed_ = true;
        return Result::Malformed;
    }
    // start_ has not moved, so the header is read again next time. A size of 300 needs 304
    // buffered bytes.
    if (buffered() < NetMessage::kHeaderBytes + size) return Result::NeedMore;
    const auto first = buffer_.begin() + std::ptrdiff_t(start_ + NetMessage::kHeaderBytes);
    out.type = type;
    out.body.assign(first, first + std::ptrdiff_t(size));
    start_ += NetMessage::kHeaderBytes + size;
    return Result::Message;
}

}  // namespace tvm
