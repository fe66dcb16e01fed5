// The local-network layer's costs: encoding and decoding the duel's largest message (a landed
// shot), splitting a stream of messages, and one message's round trip between a host and a client
// on loopback through the network thread and the frame's delivery step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "lan/HostnetMessages.h"
#include "platform/core/Engine.h"
#include "platform/lan/LanTransport.h"
#include "platform/lan/NetMessage.h"
#include "platform/lan/NetReader.h"
#include "platform/lan/NetWriter.h"

namespace tvm {
namespace {

const CollisionPoint kShot{5.9f, -2.7f, "Body", 10, 4, 625, 2300};

void BM_EncodeLandedShot(benchmark::State& state) {
    for (auto _ : state) {
        NetWriter w;
        HostnetArguments::writeCollision(w, kShot);
        auto frame = NetMessage::call(NetMessage::kClientCall, 0xA168365C, 1, w.bytes()).frame();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_EncodeLandedShot);

void BM_DecodeLandedShot(benchmark::State& state) {
    NetWriter w;
    HostnetArguments::writeCollision(w, kShot);
    const auto frame = *NetMessage::call(NetMessage::kClientCall, 0xA168365C, 1, w.bytes()).frame();
    for (auto _ : state) {
        NetStreamDecoder d;
        d.feed(frame);
        NetMessage m;
        d.next(m);
        auto call = NetCall::parse(m.body);
        NetReader r(call->arguments);
        benchmark::DoNotOptimize(HostnetArguments::readCollision(r));
    }
}
BENCHMARK(BM_DecodeLandedShot);

// A second of a duel's aiming at 60 frames: sixty drag messages arriving in one piece.
void BM_SplitSixtyDrags(benchmark::State& state) {
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 60; ++i) {
        NetWriter w;
        HostnetArguments::writeMouse(w, {100.f + float(i), 150.f, 2});
        auto f = *NetMessage::call(NetMessage::kCommand, 0xD9DEB0E9, 1, w.bytes()).frame();
        stream.insert(stream.end(), f.begin(), f.end());
    }
    for (auto _ : state) {
        NetStreamDecoder d;
        d.feed(stream);
        NetMessage m;
        int n = 0;
        while (d.next(m) == NetStreamDecoder::Result::Message) ++n;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SplitSixtyDrags);

// From send() on one side to the message taken from the other side's event queue, on loopback.
void BM_LoopbackRoundTrip(benchmark::State& state) {
    LanTransport host, client;
    std::string why;
    if (!host.host(0, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    client.connect("127.0.0.1", host.hostPort());
    auto waitFor = [](LanTransport& t, LanEvent::Kind kind) {
        for (;;) {
            for (auto& e : t.takeEvents())
                if (e.kind == kind) return;
            std::this_thread::yield();
        }
    };
    waitFor(host, LanEvent::Kind::Accepted);
    const auto frame = *NetMessage::playerObject(1).frame();
    for (auto _ : state) {
        client.send(frame);
        waitFor(host, LanEvent::Kind::Message);
        host.send(frame);
        waitFor(client, LanEvent::Kind::Message);
    }
}
BENCHMARK(BM_LoopbackRoundTrip)->UseRealTime();

}  // namespace
}  // namespace tvm
