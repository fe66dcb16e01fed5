#pragma once
// Limits both ends of the room service agree on. A peer past any of them is refused.

#include <cstdint>

namespace tvm::rooms {

struct RoomLimits {
    /// Largest frame body, in bytes; checked before anything is allocated for a frame.
    static constexpr std::uint32_t kMaxFrame = 4096;
    static constexpr std::uint32_t kMaxAppId = 64;
    static constexpr std::uint32_t kMaxVersion = 32;
    static constexpr std::uint32_t kMaxNickname = 32;
    static constexpr std::uint32_t kMaxRoomName = 64;
    static constexpr std::uint32_t kMaxMethod = 48;
    static constexpr std::uint32_t kMaxArgs = 16;
    /// Longest text argument of a call (a chat line is one).
    static constexpr std::uint32_t kMaxTextArg = 256;
    static constexpr std::uint32_t kMaxPlayers = 16;
    /// Rooms one connection may hold a place in, or have made and not seen closed, at once.
    static constexpr std::uint32_t kMaxPlacesPerPlayer = 4;
    /// Longest time a room keeps a dropped player's place or an empty room, in ms.
    static constexpr std::uint32_t kMaxTtlMs = 10 * 60 * 1000;
    /// Messages a connection may send per second, sustained and in a burst (a duel sends about 60
    /// a second while a player aims).
    static constexpr double kMessagesPerSec = 200;
    static constexpr double kMessageBurst = 400;
    /// Bytes a connection may send per second, sustained and in a burst.
    static constexpr double kBytesPerSec = 48 * 1024;
    static constexpr double kByteBurst = 96 * 1024;
    static constexpr std::uint32_t kHeartbeatMs = 1000;
    static constexpr std::uint32_t kDeadAfterMs = 6000;
};

}  // namespace tvm::rooms
