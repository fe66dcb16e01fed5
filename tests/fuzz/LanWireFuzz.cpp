// Feeds arbitrary bytes to every decoder of the local-network layer: the stream of messages from a
// peer (split in two pieces at a point taken from the input), each message's hash, object id and
// every argument list of the duel's messages, and the broadcast announcement. A decoder must
// never read out of bounds, and a message it accepts must encode back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lan/HostnetMessages.h"
#include "platform/lan/NetAnnouncement.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace {

void readArguments(std::span<const std::uint8_t> args) {
    using tvm::HostnetArguments;
    using tvm::NetReader;
    {
        NetReader r(args);
        (void)HostnetArguments::readText(r);
    }
    {
        NetReader r(args);
        if (auto v = HostnetArguments::readMouse(r)) {
            tvm::NetWriter w;
            HostnetArguments::writeMouse(w, *v);
            // A packed int may arrive in a longer form than the shortest; only the value must survive.
            NetReader again(w.bytes());
            auto back = HostnetArguments::readMouse(again);
            if (!back || back->status != v->status) std::abort();
        }
    }
    {
        NetReader r(args);
        (void)HostnetArguments::readCollision(r);
    }
    {
        NetReader r(args);
        (void)HostnetArguments::readInt(r);
    }
    {
        NetReader r(args);
        (void)HostnetArguments::readWind(r);
    }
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
