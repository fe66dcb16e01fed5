// One headless frame of the front page as it stands after start-up: input, the interface's tap
// handling, every behaviour's update and the routines (nothing is drawn).

#include <benchmark/benchmark.h>

#include "frontend/FrontendScenes.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace tvm;

void BM_FrontPageFrame(benchmark::State& state) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    PhysicsWorld physics;
    NullAudioBackend audio(engine);
    UiSystem ui(engine);
    engine.setSettings(&store);
    engine.provide<AudioBackend>(&audio);
    engine.addSystem(&ui);
    engine.addSystem(&physics);
    engine.setRendering(false);
    FrontendScenes::registerAll(engine.scenes());
    engine.loadSceneNow("FrontPage");
    for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
    for (auto _ : state) engine.runFrame(1.0 / 60);
    state.counters["components"] = double(engine.scene().components().size());
}
BENCHMARK(BM_FrontPageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
