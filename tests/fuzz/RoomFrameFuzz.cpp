// Feeds arbitrary bytes to a room server connection, as a client would send them, and to the
// client's decoder of server frames. Nothing may crash, read out of bounds or hang; a malformed
// stream must end in a refusal.

#include <asio.hpp>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/rooms/FrameReader.h"
#include "platform/rooms/RoomLimits.h"
#include "platform/rooms/WireFrame.h"
#include "server/RoomDirectory.h"
#include "server/ServerConnection.h"
#include "server/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        tvm::Log::setConsole(false);
        return true;
    }();
    (void)quiet;
    using namespace tvm::rooms;
    static ServerSettings settings;
    {
        asio::io_context io;
        WorkerLoop loop(io, true);
        RoomDirectory directory("fuzz");
        auto conn = std::make_shared<ServerConnection>(loop, asio::ip::tcp::socket(io), directory, settings, 1);
        // Split the input in two reads, so frames that straddle a read are exercised too.
        const std::size_t half = size / 2;
        conn->receive(data, half);
        conn->receive(data + half, size - half);
        directory.tick(Clock::now() + std::chrono::hours(1));
        conn->close();
        loop.poll();
    }
    // The client's side: the same bytes as a stream of server frames.
    FrameReader reader(RoomLimits::kMaxFrame);
    reader.append(data, size);
    std::string_view body;
    while (reader.next(body) == FrameReader::Status::Frame) {
        wire::ServerMessage m;
        (void)decodeBody(body, m);
    }
    return 0;
}
