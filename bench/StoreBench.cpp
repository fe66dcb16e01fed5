// The stores on the front page: a headless frame with the devil store open (its flashing button
// and its interface), and one redraw of the devil store, which removes and makes again the copies
// on its fifteen sold devils' cards (the redraw after every purchase and every opening).

#include <benchmark/benchmark.h>

#include "frontend/FrontendScenes.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "store/devilButton.h"

namespace {

using namespace tvm;

struct FrontPage {
    MemorySettingsStore store;
    Engine engine;
    PhysicsWorld physics;
    NullAudioBackend audio{engine};
    UiSystem ui{engine};

    FrontPage() {
        Log::setConsole(false);
        engine.setSettings(&store);
        engine.provide<AudioBackend>(&audio);
        engine.addSystem(&ui);
        engine.addSystem(&physics);
        engine.setRendering(false);
        FrontendScenes::registerAll(engine.scenes());
        engine.loadSceneNow("FrontPage");
        engine.runFrame(1.0 / 60);
        Component* page = engine.scene().find("FrontPageController")->findOperation("Devil_store_button");
        page->invoke("buttonArcheryMenu");
        page->invoke("Devil_store_button");
        for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
    }
};

void BM_DevilStoreOpenFrame(benchmark::State& state) {
    FrontPage f;
    for (auto _ : state) f.engine.runFrame(1.0 / 60);
}
BENCHMARK(BM_DevilStoreOpenFrame)->Unit(benchmark::kMicrosecond);

void BM_DevilStoreRedraw(benchmark::State& state) {
    FrontPage f;
    devilButton* devils = f.engine.scene().findComponent<devilButton>();
    for (auto _ : state) {
        devils->setAllDevils();
        f.engine.runFrame(1.0 / 60);  // the previous drawing's copies leave at the end of the frame
    }
}
BENCHMARK(BM_DevilStoreRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
