// Feeds arbitrary bytes to the replay reader, as they are and with a check sum that holds (so
// that they reach its checks of every field). It must never read out of bounds or allocate
// beyond what the bytes can hold, and a replay it accepts must write back to one it reads the same.
// What a networked game received is read again by its layer when the replay plays: each piece of
// an accepted file, and the bytes themselves, go through the local-network and room readers too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/NetworkTape.h"
#include "platform/lan/LanTape.h"
#include "platform/replay/ReplayFile.h"
#include "platform/rooms/RoomTape.h"

namespace {

void readPiece(const std::string& piece) {
    if (const auto e = tvm::LanTape::readEvent(piece)) {
        // What is read back writes a piece that reads back the same.
        const auto again = tvm::LanTape::readEvent(tvm::LanTape::event(*e));
        if (!again || again->message.body != e->message.body || again->text != e->text) std::abort();
    }
    (void)tvm::LanTape::readAnswer(piece);
    if (const auto p = tvm::rooms::RoomTape::read(piece)) {
        const std::string written =
            p->message ? tvm::rooms::RoomTape::message(*p->message) : tvm::rooms::RoomTape::disconnected(p->disconnectCause);
        if (!tvm::rooms::RoomTape::read(written)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readPiece(bytes);
    std::string why;
    for (const std::string& input : {bytes, tvm::ReplayFile::sealed(bytes)}) {
        const auto file = tvm::ReplayFile::decode(input, why);
        if (!file) continue;
        const auto again = tvm::ReplayFile::decode(file->encode(), why);
        if (!again || !(*again == *file)) std::abort();
        for (const auto& e : file->events)
            if (e.kind == tvm::ReplayFile::Event::Kind::Received) readPiece(e.bytes);
    }
    return 0;
}
