// Feeds arbitrary bytes to every decoder of the local-network layer: the stream of messages from a
// peer (split in two pieces at a point taken from the input), each message's hash, object id and
// the argument list of every duel message the local network carries, and the broadcast
// announcement. A decoder must never read out of bounds, and a message it accepts must encode back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <type_traits>

#include "lan/HostnetMessages.h"
#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace {

// Every row the local network carries: what a reader accepts writes back and reads again as the
// same values (a packed int may arrive in a longer form than the shortest, so the bytes may differ).
void readArguments(std::span<const std::uint8_t> args) {
    tvm::DuelMessages::forEach([args](const auto& row) {
        using A = typename std::decay_t<decltype(row)>::Args;
        if (!row.onLan()) return;
        tvm::NetReader r(args);
        const auto v = tvm::LanArguments::read<A>(r);
        if (!v) return;
        tvm::NetWriter w;
        if (!tvm::LanArguments::write(w, *v)) return;
        tvm::NetReader again(w.bytes());
        const auto back = tvm::LanArguments::read<A>(again);
        if (!back || tvm::messageFields(*back) != tvm::messageFields(*v)) std::abort();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    tvm::NetStreamDecoder decoder;
    decoder.feed(input.first(cut));
    decoder.feed(input.subspan(cut));
    tvm::NetMessage m;
    while (decoder.next(m) == tvm::NetStreamDecoder::Result::Message) {
        const auto frame = m.frame();
        if (!frame || frame->size() != tvm::NetMessage::kHeaderBytes + m.body.size()) std::abort();
        if (auto call = tvm::NetCall::parse(m.body)) readArguments(call->arguments);
    }
    if (auto a = tvm::NetAnnouncement::decode(input)) {
        if (!a->encode()) std::abort();  // whatever was read can be sent again
    }
    return 0;
}
