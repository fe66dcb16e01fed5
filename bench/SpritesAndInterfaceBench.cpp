// A frame of a scene with 500 sprites (a tenth of them moving) and 300 interface elements (panels,
// pictures, labels and buttons, a few of them changing every frame), headless and drawn through
// the recording backend: the per-frame cost of the engine, the interface and the renderer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace tvm;

// Drives the moving tenth of the sprites. Only x survives an update: y is overwritten with a sine
// between -3 and 3, so the grid height set in buildScene is lost after the first one.
class Swayer : public Component {
    TVM_COMPONENT(Swayer)
public:
    float phase = 0;
    void update() override {
        phase += float(engine().deltaTime());
        Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x, std::sin(phase) * 3.f, 0});
    }
};

// Rewrites a score label each frame, as a counter on screen does.
class Counter : public Component {
    TVM_COMPONENT(Counter)
public:
    // Must be set before the 30th update, because the pointer is used there without a null check.
    Label* label = nullptr;
    long count = 0;
    void update() override {
        // The text changes only on each 30th update: count 30 writes "1" and count 60 writes "2".
        // The updates between cost just the increment.
        if (++count % 30 == 0) label->setText(std::to_string(count / 30));
    }
};

void buildScene(Scene& s) {
    GameObject& cam = s.createObject("Main Camera");
    cam.addComponent<Camera>();
    for (int i = 0; i < 500; ++i) {
        GameObject& o = s.createObject("sprite" + std::to_string(i));
        // A grid of 25 columns and 20 rows; i / 25 is an integer division on purpose. Sprite 499
        // is column 24, row 19, so it lands at (6.9, 3.6).
        o.transform().setLocalPosition({float(i % 25) * 0.6f - 7.5f, float(i / 25) * 0.4f - 4, 0});
        o.addComponent<SpriteRenderer>("stone").setSortingOrder(i % 7);
        // The index serves as the starting phase in radians, so the 50 swaying sprites don't move
        // in step.
        if (i % 10 == 0) o.addComponent<Swayer>().phase = float(i);
    }
    UiBuilder ui(s);
    GameObject& canvas = ui.canvas("Canvas");
    int made = 0;
    // A panel counts as one element and its four children as four more, so 60 panels reach exactly
    // 300.
    for (int p = 0; made < 300; ++p) {
        GameObject& panel = ui.panel(canvas, "panel" + std::to_string(p),
                                     {float(p % 6) * 170 - 425, float(p / 6) * 100 - 250}, {160, 90}, "");
        ++made;
        for (int k = 0; k < 4 && made < 300; ++k, ++made) {
            const Vec2 at{float(k % 2) * 70 - 35, float(k / 2) * 40 - 20};
            if (k == 0) {
                ui.image(panel, "icon", at, {30, 30}, "stone");
            } else if (k == 1) {
                Label& l = ui.label(panel, "score", at, {60, 30}, "0", 20, {});
                // Panels 0, 10, 20 and so on get a counter, so six labels change over time.
                if (p % 10 == 0) s.createObject("counter", &panel).addComponent<Counter>().label = &l;
            } else {
                ui.button(panel, "button", at, {60, 30}, "stone", panel, "noop", "Go", 16);
            }
        }
    }
}

// Member order matters: ui is built from engine and render from the address of backend, so both
// must be declared after what they use.
struct Rig {
    Engine engine;
    UiSystem ui{engine};
    NullRenderBackend backend;
    RenderSystem render{&backend};
    explicit Rig(bool drawing) {
        Log::setConsole(false);
        engine.addSystem(&ui);
        engine.addSystem(&render);
        render.addLayer(&ui);
        engine.setRendering(drawing);
        engine.scenes().add("Busy", buildScene);
        engine.loadSceneNow("Busy");
        // Ten frames run here, so the work of the first frames stays out of the timed loop.
        for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
    }
};

void BM_SpritesAndInterfaceHeadless(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) rig.engine.runFrame(1.0 / 60);
}
BENCHMARK(BM_SpritesAndInterfaceHeadless)->Unit(benchmark::kMicrosecond);

void BM_SpritesAndInterfaceDrawn(benchmark::State& state) {
    Rig rig(true);
    for (auto _ : state) rig.engine.runFrame(1.0 / 60);
    state.counters["drawCalls"] = double(rig.backend.calls().size());
}
BENCHMARK(BM_SpritesAndInterfaceDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
