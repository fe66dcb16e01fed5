// One headless frame of the duel with an arrow in flight: input, the physics step with the
// arrow's sweep, every behaviour's update and the interface's tap handling. The budget is 0.1 ms.
// Two players tap a shot the moment their turn comes, so that nearly every frame has an arrow in
// flight (the counter inFlight says how many); life points are reset after each frame so that the
// duel never ends.

#include <benchmark/benchmark.h>

#include "duel/DuelScenes.h"
#include "duel/TovinVsMurak.h"
#include "duel/murakArrwoScript.h"
#include "duel/tovinArrowScript.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace tvm;

// Taps inside an aiming zone in the frames it is asked to.
class Tapper : public InputSource {
public:
    bool tapNext = false;
    Vec2 at;
    void poll(Input& input, long) override {
        if (!tapNext) return;
        tapNext = false;
        input.pointerDown(at);
        input.pointerUp(at);
    }
};

void BM_DuelFrameInFlight(benchmark::State& state) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    store.write("isSoundOn", 1);
    store.write("isWindOn", 1);
    store.write("isDoublePlayer", 1);
    PhysicsWorld physics;
    NullAudioBackend audio(engine);
    UiSystem ui(engine);
    Tapper tapper;
    engine.setSettings(&store);
    engine.provide<AudioBackend>(&audio);
    engine.addSystem(&ui);
    engine.addSystem(&physics);
    engine.setRendering(false);
    engine.setInputSource(&tapper);
    DuelScenes::registerAll(engine.scenes());
    engine.loadSceneNow("TovinVsMurak");
    engine.runFrame(1.0 / 60);

    auto* ctrl = engine.scene().findComponent<TovinVsMurak>();
    auto* tovin = engine.scene().findComponent<tovinArrowScript>();
    auto* murak = engine.scene().findComponent<murakArrwoScript>();
    long inFlight = 0;
    for (auto _ : state) {
        engine.runFrame(1.0 / 60);
        if (ctrl->tovinshoot || ctrl->murakshoot) ++inFlight;
        if (ctrl->tovinTurn && !ctrl->tovinshoot) {
            tapper.tapNext = true;
            tapper.at = {100, 150};
        }
        if (ctrl->murakTurn && !ctrl->murakshoot) {
            tapper.tapNext = true;
            tapper.at = {967, 150};
        }
        tovin->tovinPoint = 0;
        murak->murakPoint = 0;
        if (state.iterations() % 4096 == 0) audio.clearEvents();
    }
    state.counters["inFlight"] = benchmark::Counter(double(inFlight) / double(state.iterations()));
}
BENCHMARK(BM_DuelFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
