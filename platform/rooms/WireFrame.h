#pragma once
// Turning protocol messages into frames and back.

#include <memory>
#include <string>
#include <string_view>

#include "platform/rooms/rooms.pb.h"

namespace tvm::rooms {

/// One message as a whole frame (length prefix and body), ready to send.
std::string encodeFrame(const google::protobuf::MessageLite& message);
/// The same, shared, for sending one frame to several peers.
std::shared_ptr<const std::string> sharedFrame(const google::protobuf::MessageLite& message);
/// Parses a frame body; false when it is not a well-formed message of that kind.
bool decodeBody(std::string_view body, google::protobuf::MessageLite& message);

}  // namespace tvm::rooms
