#pragma once
// The room client's pieces on a replay's tape (see NetworkTape): each message the server sent
// that reached the game, and each end of the connection with its cause. Reading a piece checks
// it as a frame from the server is checked, since a replay file is as untrusted as a peer.

#include <optional>
#include <string>
#include <string_view>

#include "platform/rooms/rooms.pb.h"

namespace tvm::rooms {

class RoomTape {
public:
    static constexpr char kEvent = 'E';

    /// A piece read back: a message, or (without one) the connection's end and its cause.
    struct Piece {
        std::optional<wire::ServerMessage> message;
        std::string disconnectCause;
    };

    /// The piece of a message from the server.
    static std::string message(const wire::ServerMessage& m);
    /// The piece of the connection's end.
    static std::string disconnected(const std::string& cause);
    /// A piece read back; nothing when it is not a whole, well-formed one.
    static std::optional<Piece> read(std::string_view piece);
};

}  // namespace tvm::rooms
