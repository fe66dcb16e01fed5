#pragma once
// One message of the local-network layer on the stream between host and client:
//   size  16 bits, little-endian: the bytes after size and type
//   type  16 bits, little-endian: 5 a command, 2 a client call, 9 the client's player object
//   body  for a command or client call: packed hash, packed object id, then the arguments;
//         for the player object: its packed object id.
// The sender writes the size as 0 and the layer fills it in once the body is complete.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tvm {

struct NetMessage {
    static constexpr std::uint16_t kClientCall = 2;
    static constexpr std::uint16_t kCommand = 5;
    static constexpr std::uint16_t kPlayerObject = 9;
    static constexpr std::size_t kHeaderBytes = 4;
    static constexpr std::size_t kMaxBodyBytes = 65535;

    std::uint16_t type = 0;
    std::vector<std::uint8_t> body;

    /// Whether the layer knows messages of this type.
    static bool knownType(std::uint16_t type);
    /// The whole message as sent: size and type, then the body; null when the body is too long.
    std::optional<std::vector<std::uint8_t>> frame() const;

    /// A command or client call's message: hash, object id, then the encoded arguments.
    static NetMessage call(std::uint16_t type, std::uint32_t hash, std::uint32_t objectId,
                           std::span<const std::uint8_t> arguments);
    /// The message that tells the client its player object's id.
    static NetMessage playerObject(std::uint32_t objectId);
};

/// The first values of a command's or client call's body.
struct NetCall {
    std::uint32_t hash = 0;
    std::uint32_t objectId = 0;
    /// The encoded arguments, pointing into the body.
    std::span<const std::uint8_t> arguments;

    /// Reads hash and object id; null when the body ends before them.
    static std::optional<NetCall> parse(std::span<const std::uint8_t> body);
};

/// Splits the byte stream from a peer into messages. A message of an unknown type makes the stream
/// malformed: nothing after it can be trusted to start a message, so the connection is closed.
class NetStreamDecoder {
public:
    enum class Result { NeedMore, Message, Malformed };

    /// Takes the next bytes that arrived.
    void feed(std::span<const std::uint8_t> bytes);
    /// The next complete message into out, NeedMore until one has arrived, or Malformed.
    Result next(NetMessage& out);
    /// Bytes received but not yet returned as a message.
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool malformed_ = false;
};

}  // namespace tvm
