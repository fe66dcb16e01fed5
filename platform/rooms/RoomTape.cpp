/*
 * Packs a server message or a disconnect cause into a string of two tag bytes and a payload, and
 * unpacks it again, refusing malformed input with nullopt.
 */
#include "platform/rooms/RoomTape.h"

#include "platform/rooms/RoomLimits.h"

namespace tvm::rooms {
namespace {

constexpr char kMessage = 'M';
constexpr char kDisconnected = 'D';
constexpr std::size_t kMaxCause = 64;

}  // namespace

std::string RoomTape::message(const wire::ServerMessage& m) {
    std::string out{kEvent, kMessage};
    m.AppendToString(&out);
    return out;
}

std::string RoomTape::disconnected(const std::string& cause) {
    // Cut to the length read() accepts: a 70-byte cause keeps its first 64 bytes.
    return std::string{kEvent, kDisconnected} + cause.substr(0, kMaxCause);
}

std::optional<RoomTape::Piece> RoomTape::read(std::string_view piece) {
    // The size test comes first, so both tag bytes exist before they are indexed.
    if (piece.size() < 2 || piece[0] != kEvent) return std::nullopt;
    const std::string_view rest = piece.substr(2);
    Piece p;
    if (piece[1] == kDisconnected) {
        if (rest.empty() || rest.size() > kMaxCause) return std::nullopt;
        p.disconnectCause = std::string(rest);
        return p;
    }
    // A message is no larger than a frame the client would take from the server.
    if (piece[1] != kMessage || rest.size() > RoomLimits::kMaxFrame) return std::nullopt;
    wire::ServerMessage m;
    // The size check above keeps this narrowing to int lossless.
    if (!m.ParseFromArray(rest.data(), int(rest.size()))) return std::nullopt;
    p.message = std::move(m);
    return p;
}

}  // namespace tvm::rooms
