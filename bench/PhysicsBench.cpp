// One physics step of a busy duel: 80 static boxes and 20 arrows moved by position, each sweeping
// its path every step.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

void physicsStep(benchmark::State& state) {
    using namespace tvm;
    Log::setConsole(false);
    constexpr int kStatics = 80;
    constexpr int kMovers = 20;
    constexpr float kStepLength = 0.7f;  // units an arrow flies per frame
    PhysicsWorld physics;
    Engine engine;
    engine.addSystem(&physics);
    std::vector<GameObject*> movers;
    // The builder runs inside loadSceneNow and fills movers by reference, so movers must be
    // declared before it and is empty until the scene is loaded.
    engine.scenes().add("Bench", [&](Scene& s) {
        for (int i = 0; i < kStatics; ++i) {
            GameObject& o = s.createObject("box" + std::to_string(i));
            // Twenty columns and four rows: x runs from -20 to 18 and y from -4 to 5. The arrows
            // start left of them at -22.
            o.transform().setPosition({float(i % 20) * 2.0f - 20, float(i / 20) * 3.0f - 4, 0});
            // Varied turns keep the boxes from all lining up with the axes: box 6 gets 102 % 90 =
            // 12.
            o.transform().setLocalRotation(float(i * 17 % 90));
            o.addComponent<BoxCollider2D>(Vec2{0.4f, 1.2f});
        }
        for (int i = 0; i < kMovers; ++i) {
            GameObject& o = s.createObject("arrow" + std::to_string(i));
            o.transform().setPosition({-22, float(i) * 0.6f - 5, 0});
            o.addComponent<Rigidbody2D>().movedByPosition = true;
            o.addComponent<BoxCollider2D>(Vec2{0.6f, 0.05f});
            movers.push_back(&o);
        }
    });
    engine.loadSceneNow("Bench");
    const double dt = 1.0 / 60;
    // One untimed step first, so that what only the first step has to do stays out of the
    // measurement.
    physics.step(engine, dt);
    for (auto _ : state) {
        for (GameObject* m : movers) {
            Vec3 p = m->transform().position();
            // From -22 an arrow passes 22 after 63 moves of 0.7 and goes back on the next one, so
            // the load repeats without end.
            p.x = p.x > 22 ? -22 : p.x + kStepLength;
            m->transform().setPosition(p);
        }
        // Steps the world directly instead of running a frame, so only the moves above and the
        // physics are timed.
        physics.step(engine, dt);
        benchmark::ClobberMemory();
    }
    state.counters["bodies"] = physics.bodyCount();
    Log::setConsole(true);
}

}  // namespace

BENCHMARK(physicsStep)->Unit(benchmark::kMicrosecond);
