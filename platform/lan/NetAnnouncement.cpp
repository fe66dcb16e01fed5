/*
 * Converts an announcement to and from its datagram, with both directions going through the same
 * four fields in the same order.
 */
#include "platform/lan/NetAnnouncement.h"

#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

std::optional<std::vector<std::uint8_t>> NetAnnouncement::encode() const {
    NetWriter w;
    w.packedInt32(key);
    w.packedInt32(version);
    w.packedInt32(subVersion);
    if (!w.text(data)) return std::nullopt;
    return w.take();
}

std::optional<NetAnnouncement> NetAnnouncement::decode(std::span<const std::uint8_t> datagram) {
    NetReader r(datagram);
    NetAnnouncement a;
    a.key = r.packedInt32();
    a.version = r.packedInt32();
    a.subVersion = r.packedInt32();
    a.data = r.text();
    // One check after all the reads covers both a datagram that ends early and one with bytes left
    // over.
    if (!r.finished()) return std::nullopt;
    return a;
}

}  // namespace tvm
