// What recording costs a frame, and how fast a recorded duel plays again headless.
//
// BM_RecordFrame: the recorder's work in one frame while the player drags (the input changes every
// frame, so each frame adds an event), and in a frame where nothing changes. The budget is 1 µs.
// BM_RecordNetworkedFrame: the same while a networked duel runs: the drag, the frame's clock
// reading for the network's deadlines (read twice, as the manager and the player object do), and
// a message from the other phone kept as a piece (the other phone aiming sends about one a frame).
// The budget is 1 µs.
// BM_ReplayWholeDuel: a whole duel against the expert computer with the wind on, Tovin shooting
// the moment his turn comes, is recorded once; each iteration then plays it again from its file
// in a fresh engine, as --replay does headless. The counter speedup is the duel's own time over
// the wall time of its replay (the target is 1000 or more).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "duel/DuelScenes.h"
#include "duel/QuitAndPause.h"
#include "duel/TovinVsMurak.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/replay/ReplayPlayer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace tvm;

void BM_RecordFrame(benchmark::State& state) {
    Log::setConsole(false);
    const bool dragging = state.range(0) == 1;
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    engine.scenes().add("Game", [](Scene&) {});
    ReplayRecorder recorder(engine, {{"Game", {"isWindOn"}}}, {"bench", "bench"}, "");
    engine.addSystem(&recorder);
    engine.loadSceneNow("Game");
    engine.setClock(0, 0, 1.0 / 60);
    Input input;
    input.pointerDown({100, 100});
    long frame = 0;
    for (auto _ : state) {
        input.beginFrame();
        if (dragging) input.pointerMove({float(100 + frame % 50), float(100 - frame % 30)});
        recorder.poll(input, ++frame);
        if (frame % 100000 == 0) {
            // A long game's events are let go now and then, so that memory stays what a duel needs.
            state.PauseTiming();
            recorder.finish();
            engine.loadSceneNow("Game");
            engine.setClock(0, 0, 1.0 / 60);
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RecordFrame)->Arg(0)->Arg(1)->ArgName("dragging")->Unit(benchmark::kNanosecond);

void BM_RecordNetworkedFrame(benchmark::State& state) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    engine.setSettings(&store);
    engine.scenes().add("Game", [](Scene&) {});
    ReplayRecorder recorder(engine, {{"Game", {}}}, {"bench", "bench"}, "");
    engine.addSystem(&recorder);
    engine.loadSceneNow("Game");
    // A client call of the aim: hash, object id, the pull and the angle, as its layer keeps it.
    const std::string piece = "E\x04\x01\x02\x0e" + std::string(14, '\x42') + std::string(3, '\0');
    Input input;
    input.pointerDown({100, 100});
    long frame = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        input.beginFrame();
        input.pointerMove({float(100 + frame % 50), float(100 - frame % 30)});
        ++frame;
        engine.setClock(double(frame) / 60, frame, 1.0 / 60);
        recorder.poll(input, frame);
        sum += recorder.now().time_since_epoch().count() + recorder.now().time_since_epoch().count();
        recorder.record(NetworkTape::Channel::LocalNetwork, piece);
        if (frame % 100000 == 0) {
            state.PauseTiming();
            recorder.finish();
            engine.setClock(0, 0, 1.0 / 60);
            engine.loadSceneNow("Game");
            frame = 0;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RecordNetworkedFrame)->Unit(benchmark::kNanosecond);

// The duel's engine as the headless program has it: interface, physics, silent sound.
struct DuelRig {
    Engine engine;
    MemorySettingsStore store;
    PhysicsWorld physics;
    NullAudioBackend audio{engine};
    UiSystem ui{engine};
    DuelRig() {
        engine.setSettings(&store);
        engine.provide<AudioBackend>(&audio);
        engine.addSystem(&ui);
        engine.addSystem(&physics);
        engine.setRendering(false);
        DuelScenes::registerAll(engine.scenes());
    }
};

// Taps inside Tovin's zone in the frames it is asked to.
class Tapper : public InputSource {
public:
    bool tapNext = false;
    void poll(Input& input, long) override {
        if (!tapNext) return;
        tapNext = false;
        input.pointerDown({108, 100});
        input.pointerUp({108, 100});
    }
};

ReplayFile recordDuel() {
    DuelRig rig;
    rig.store.write("isSoundOn", 1);
    rig.store.write("isWindOn", 1);
    rig.store.write("isDoublePlayer", 0);
    rig.store.write("isForBeginner", 0);
    rig.engine.random().seed(9);
    ReplayRecorder recorder(rig.engine, {{"TovinVsMurak", {"isSoundOn", "isWindOn", "isDoublePlayer", "isForBeginner"}}},
                            {"bench", "bench"}, "");
    Tapper tapper;
    recorder.setSource(&tapper);
    rig.engine.setInputSource(&recorder);
    rig.engine.addSystem(&recorder);
    rig.engine.loadSceneNow("TovinVsMurak");
    auto* ctrl = rig.engine.scene().findComponent<TovinVsMurak>();
    auto* menu = rig.engine.scene().findComponent<QuitAndPause>();
    for (long f = 0; f < 60 * 600 && menu->whereIam != "inGameOverPanel"; ++f) {
        rig.engine.runFrame(1.0 / 60);
        if (ctrl->tovinTurn && !ctrl->tovinshoot) tapper.tapNext = true;
    }
    // Two seconds of the game-over panel, as a player sees the end.
    for (int f = 0; f < 120; ++f) rig.engine.runFrame(1.0 / 60);
    std::string why;
    ReplayFile file = *ReplayFile::decode(recorder.currentBytes(), why);
    recorder.finish();
    return file;
}

void BM_ReplayWholeDuel(benchmark::State& state) {
    Log::setConsole(false);
    const ReplayFile file = recordDuel();
    double gameSec = 0;
    for (long n = 1; n <= file.frames; ++n) gameSec += 1.0 / 60;
    double wallSec = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto rig = std::make_unique<DuelRig>();
        ReplayPlayer player(file, rig->engine);
        rig->engine.setInputSource(&player);
        player.start(rig->store);
        for (long n = 1; n <= player.frames(); ++n) rig->engine.runFrame(player.frameTime(n));
        benchmark::DoNotOptimize(rig->engine.frameCount());
        rig.reset();
        wallSec += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frames"] = double(file.frames);
    state.counters["speedup"] = gameSec * double(state.iterations()) / wallSec;
}
BENCHMARK(BM_ReplayWholeDuel)->Unit(benchmark::kMillisecond);

}  // namespace
