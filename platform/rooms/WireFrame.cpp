/*
 * Serializes a protobuf message behind a 4-byte header, and parses a body from which that header
 * is already stripped.
 */
#include "platform/rooms/WireFrame.h"

#include "platform/rooms/FrameReader.h"

namespace tvm::rooms {

std::string encodeFrame(const google::protobuf::MessageLite& message) {
    const auto n = message.ByteSizeLong();
    // A 10-byte body gives a 14-byte string, with the body starting at offset 4.
    std::string out(4 + n, '\0');
    writeFrameHeader(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::uint32_t>(n));
    // Relies on the sizes ByteSizeLong() cached above, so the message must not change in between.
    message.SerializeWithCachedSizesToArray(reinterpret_cast<std::uint8_t*>(out.data()) + 4);
    return out;
}

std::shared_ptr<const std::string> sharedFrame(const google::protobuf::MessageLite& message) {
    return std::make_shared<const std::string>(encodeFrame(message));
}

bool decodeBody(std::string_view body, google::protobuf::MessageLite& message) {
    return message.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

}  // namespace tvm::rooms
