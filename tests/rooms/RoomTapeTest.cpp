// The room client's pieces on a replay's tape read back as they were written; a piece cut short,
// too long for a frame or of another kind is refused.

#include <gtest/gtest.h>

#include <string>

#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/RoomTape.h"

namespace tvm::rooms {
namespace {

TEST(RoomTape, MessagesAndEndsReadBackAndDamagedPiecesAreRefused) {
    wire::ServerMessage call;
    call.mutable_call()->set_method("RPC_TovinArrow");
    call.mutable_call()->set_sender(2);
    call.mutable_call()->add_args()->set_f(12.5f);
    call.mutable_call()->add_args()->set_s("Ana");
    const std::string piece = RoomTape::message(call);
    const auto back = RoomTape::read(piece);
    ASSERT_TRUE(back && back->message);
    EXPECT_EQ(back->message->SerializeAsString(), call.SerializeAsString());

    const auto end = RoomTape::read(RoomTape::disconnected("ServerTimeout"));
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->message);
    EXPECT_EQ(end->disconnectCause, "ServerTimeout");

    std::string tooLong = std::string{RoomTape::kEvent, 'M'} + std::string(RoomLimits::kMaxFrame + 1, '\0');
    const std::string refused[] = {"", "E", "EM\xff", "ED", "EX" + piece.substr(2), "M" + piece.substr(1),
                                   piece.substr(0, piece.size() - 1), tooLong};
    for (const std::string& r : refused) EXPECT_FALSE(RoomTape::read(r)) << r.size();
}

}  // namespace
}  // namespace tvm::rooms
