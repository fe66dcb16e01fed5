#pragma once
// What a host broadcasts to be found on the local network: its broadcast key, version and
// sub-version (a listener keeps only its own key and version) and a free text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tvm {

struct NetAnnouncement {
    std::int32_t key = 0;
    std::int32_t version = 0;
    std::int32_t subVersion = 0;
    std::string data;

    /// The datagram: packed key, version and sub-version, then the counted text; null when the
    /// text is too long to send.
    std::optional<std::vector<std::uint8_t>> encode() const;
    /// Reads a datagram; null unless it is exactly one announcement.
    static std::optional<NetAnnouncement> decode(std::span<const std::uint8_t> datagram);
};

}  // namespace tvm
