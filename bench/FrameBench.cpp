// One headless frame of a busy scene: 500 shown sprites that move, 100 colliders (20 of them
// arrows swept along their paths) and 20 running routines.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace tvm;

namespace {

class Drifter : public Component {
    TVM_COMPONENT(Drifter)
public:
    float phase = 0;
    // The phase is in radians, so a sprite swings between y -3 and 3 about once in 6.3 seconds.
    // Its x stays and its z is set to 0.
    void update() override {
        phase += float(engine().deltaTime());
        Vec3 p = transform().localPosition();
        transform().setLocalPosition({p.x, std::sin(phase) * 3.f, 0});
    }
};

class Flier : public Component {
    TVM_COMPONENT(Flier)
public:
    float x0 = 0;
    // Moves 0.2 units a frame whatever the frame time, so a run from -8 past 8 takes about 80
    // frames before x0 applies.
    void update() override {
        Vec3 p = transform().position();
        float x = p.x + 0.2f;
        if (x > 8) x = x0;
        transform().setPosition({x, p.y, 0});
    }
};

class Ticker : public Component {
    TVM_COMPONENT(Ticker)
public:
    int laps = 0;
    void start() override { startRoutine(loop()); }
    // Never finishes, so the count of routines stays steady for the whole run. At 60 frames a
    // second the wait of 0.05 s spans about three frames.
    Routine loop() {
        for (;;) {
            co_await WaitSeconds{0.05};
            ++laps;
        }
    }
};

void buildBusyScene(Scene& s) {
    for (int i = 0; i < 500; ++i) {
        GameObject& o = s.createObject("sprite" + std::to_string(i));
        o.transform().setLocalPosition({float(i % 25) * 0.6f - 7.5f, 0, 0});
        o.addComponent<SpriteRenderer>("stone").setSortingOrder(i % 7);
        // A different phase for each sprite spreads them along the sine; the y of 0 set above
        // lasts only until the first update.
        o.addComponent<Drifter>().phase = float(i);
    }
    for (int i = 0; i < 80; ++i) {
        GameObject& wall = s.createObject("wall" + std::to_string(i));
        // Ten columns and eight rows, by integer division: wall 37 stands at x 7 * 1.6 - 8 = 3.2
        // and y 3 * 1.2 - 4.5 = -0.9.
        wall.transform().setLocalPosition({float(i % 10) * 1.6f - 8, float(i / 10) * 1.2f - 4.5f, 0});
        wall.addComponent<BoxCollider2D>().size = {0.2f, 0.5f};
        wall.setTag("Stone");
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& arrow = s.createObject("arrow" + std::to_string(i));
        arrow.transform().setLocalPosition({-8, float(i) * 0.45f - 4.5f, 0});
        auto& body = arrow.addComponent<Rigidbody2D>();
        body.bodyType = Rigidbody2D::BodyType::Dynamic;
        body.movedByPosition = true;
        arrow.addComponent<BoxCollider2D>().size = {0.1f, 0.05f};
        arrow.addComponent<Flier>().x0 = -8;
        arrow.addComponent<Ticker>();
    }
}

void BM_BusyHeadlessFrame(benchmark::State& state) {
    Log::setConsole(false);
    Engine engine;
    PhysicsWorld physics;
    engine.addSystem(&physics);
    engine.setRendering(false);
    engine.scenes().add("Busy", buildBusyScene);
    engine.loadSceneNow("Busy");
    // Ten untimed frames let the components start, as each of the 20 arrows' Tickers must have its
    // routine running before the check below.
    for (int i = 0; i < 10; ++i) engine.runFrame(1.0 / 60);
    if (engine.routines().count() != 20) state.SkipWithError("the routines did not start");
    for (auto _ : state) engine.runFrame(1.0 / 60);
}
BENCHMARK(BM_BusyHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
