// The heaviest archery frame there is so far, headless: 35 devils in flight, the arrow crossing a
// row of them at full speed (several kills in one frame), and the splashes, point pop-ups and
// bonus coins that the kills and landings leave. The budget is 0.5 ms.
//
// Between timed frames (not timed), once the arrow has landed, the killed devils are replaced so
// that 35 are up again, and the arrow is shot again along the row. The counters say how many devils were up and how
// many effects ran per frame on average.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archery/Archery.h"
#include "archery/ArcheryScenes.h"
#include "archery/Devil_fly.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_fly.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace tvm;

constexpr double kDt = 1.0 / 60;
constexpr int kDevils = 35;
constexpr long kWarmUpFrames = 60;
constexpr float kRowY = -2.5f;  // the arrow's flat path
constexpr double kBudgetUs = 500;

// Notes the time when the engine reaches it in the input and physics steps of the frame: one put
// before the interface and one after the physics world split a frame into the interface's taps,
// the physics step, and the rest (starts, updates, routines, removals).
struct PhaseClock : EngineSystem {
    std::chrono::steady_clock::time_point input, physics;
    void afterInput(Engine&) override { input = std::chrono::steady_clock::now(); }
    void step(Engine&, double) override { physics = std::chrono::steady_clock::now(); }
};

double microseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// The processor time this thread has used, in microseconds: a frame's own work, without the time
// the machine gave to other programs meanwhile.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// How often this thread was taken off the processor so far, by the scheduler (involuntary) or while
// it waited for something (voluntary: a page from the disk, a lock).
long contextSwitches() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nivcsw + u.ru_nvcsw;
}

// Pages this thread has had the system map in so far (a page of fresh memory touched first).
long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

int countNamed(const Scene& scene, const std::string& part, long* effects = nullptr) {
    int devils = 0;
    for (auto& o : scene.objects()) {
        if (!o->activeSelf() || o->removalPending()) continue;
        const std::string& n = o->name();
        if (n.find(" (copy)") == std::string::npos) continue;
        if (n.rfind(part, 0) == 0)
            ++devils;
        else if (effects)
            ++*effects;
    }
    return devils;
}

void BM_ArcheryHeaviestFrame(benchmark::State& state) {
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    store.write("isSoundOn", 1);
    store.write("Free_devil", 34);
    PhysicsWorld physics;
    NullAudioBackend audio(engine);
    UiSystem ui(engine);
    engine.setSettings(&store);
    engine.provide<AudioBackend>(&audio);
    engine.addSystem(&ui);
    engine.addSystem(&physics);
    engine.setRendering(false);
    ArcheryScenes::registerAll(engine.scenes());
    engine.loadSceneNow("Archery");
    engine.runFrame(kDt);

    Scene& scene = engine.scene();
    Archery* ctrl = scene.findComponent<Archery>();
    std::vector<GameObject*> templates;
    for (int i = 1; i <= kDevils; ++i) templates.push_back(scene.find("devil" + std::to_string(i)));
    long next = 0, devilsUp = 0, effects = 0;

    auto topUp = [&] {
        std::vector<std::pair<GameObject*, float>> added;
        for (int up = countNamed(scene, "devil"); up < kDevils; ++up, ++next) {
            // Every other new devil goes into the arrow's row, the rest anywhere over the river.
            const float x = 0.75f + float(next % 6) * 1.25f;
            const float y = next % 2 == 0 ? kRowY : -4.5f + float(next % 9);
            GameObject& d = scene.instantiate(*templates[std::size_t(next % kDevils)]);
            d.transform().setPosition({x, y, 0});
            d.setActive(true);
            added.emplace_back(&d, y);
        }
        if (added.empty()) return;
        engine.runFrame(0);  // starts them; then they stand where they were put
        for (auto [d, y] : added) {
            d->getComponent<Devil_fly>()->posY = y;
            d->transform().setPosition({d->transform().position().x, y, 0});
        }
    };
    auto shootAlongTheRow = [&] {
        if (ctrl->tovinshoot) return;
        ctrl->no_of_arrow = 25;
        ctrl->tovinshoot = true;
        ctrl->tovinBodyAngle = 0;
        ctrl->tovinArrowAngle = 0;
        ctrl->speed = 100;
        ctrl->dangle = -0.001;
        ctrl->vx = 0;
        ctrl->vy = kRowY - ctrl->tovinArrow->transform().position().y;
    };

    long rounds = 0;  // state.iterations() counts only finished batches, not the rounds inside one
    for (auto _ : state) {
        state.PauseTiming();
        // Only while the arrow is down: new devils put into its path must not die before they start.
        if (!ctrl->tovinshoot) {
            topUp();
            shootAlongTheRow();
        }
        if (++rounds % 1024 == 0) audio.clearEvents();
        state.ResumeTiming();

        engine.runFrame(kDt);

        state.PauseTiming();
        devilsUp += countNamed(scene, "devil", &effects);
        state.ResumeTiming();
    }
    state.counters["devilsUp"] = benchmark::Counter(double(devilsUp) / double(state.iterations()));
    state.counters["effects"] = benchmark::Counter(double(effects) / double(state.iterations()));
}
BENCHMARK(BM_ArcheryHeaviestFrame)->Unit(benchmark::kMicrosecond);

// A frame with weapon N (the argument) at level 5 and 35 devils in flight all over the river,
// headless. The weapon is released again whenever it ends, and the killed devils are replaced
// between timed frames; the counters say how many devils and other objects (weapon parts,
// drops, splashes, pop-ups) were up per frame on average, and how long the slowest frame took.
// The budget is 0.5 ms.
void BM_ArcheryWeaponFrame(benchmark::State& state) {
    const int weapon = int(state.range(0));
    Log::setConsole(false);
    Engine engine;
    MemorySettingsStore store;
    store.write("isSoundOn", 1);
    store.write("Free_devil", 34);
    store.write(WeaponCatalogue::levelKey(weapon), 5);
    PhysicsWorld physics;
    NullAudioBackend audio(engine);
    UiSystem ui(engine);
    PhaseClock before, after;
    engine.setSettings(&store);
    engine.provide<AudioBackend>(&audio);
    engine.addSystem(&before);
    engine.addSystem(&ui);
    engine.addSystem(&physics);
    engine.addSystem(&after);
    engine.setRendering(false);
    ArcheryScenes::registerAll(engine.scenes());
    engine.loadSceneNow("Archery");
    engine.runFrame(kDt);

    Scene& scene = engine.scene();
    GameObject* icon = scene.find("weapon" + std::to_string(weapon - 1));
    GameObject* weaponTemplate = icon ? icon->getComponent<Weapon_fly>()->weapons[std::size_t(weapon - 1)] : nullptr;
    if (!weaponTemplate) {
        state.SkipWithError("no such weapon in the scene");
        return;
    }
    const std::string weaponName = weaponTemplate->name() + " (copy)";
    std::vector<GameObject*> templates;
    for (int i = 1; i <= kDevils; ++i) templates.push_back(scene.find("devil" + std::to_string(i)));
    long next = 0, devilsUp = 0, others = 0;
    double slowestUs = 0, slowestUi = 0, slowestPhysics = 0, slowestRest = 0, slowestCpuUs = 0, slowestOwnCpuUs = 0;
    long slowestSwitches = 0, framesOverBudget = 0, slowestFaults = 0, faultFrames = 0;
    double physicsSumUs = 0;
    long frames = 0;
    auto topUp = [&] {
        for (int up = countNamed(scene, "devil"); up < kDevils; ++up, ++next) {
            GameObject& d = scene.instantiate(*templates[std::size_t(next % kDevils)]);
            d.transform().setPosition({0.75f + float(next % 7), -6.5f + float((next * 5) % 12), 0});
            d.setActive(true);
        }
    };
    auto weaponUp = [&] {
        for (auto& o : scene.objects())
            if (o->name() == weaponName && !o->removalPending()) return;
        scene.instantiate(*weaponTemplate).setActive(true);
    };

    // For profiling the slow frames alone: TVM_SLOW_FRAMES=FILE:US writes the steady clock's start and
    // end (seconds) of every frame over US microseconds to FILE, to pick those frames out of a
    // profile recorded with the same clock (perf record -k CLOCK_MONOTONIC).
    FILE* slowLog = nullptr;
    double slowLogUs = kBudgetUs;
    if (const char* slowFrames = std::getenv("TVM_SLOW_FRAMES")) {
        const std::string s = slowFrames;
        const auto colon = s.rfind(':');
        if (colon != std::string::npos) slowLogUs = std::atof(s.c_str() + colon + 1);
        slowLog = std::fopen(s.substr(0, colon).c_str(), "a");
    }

    long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
        weaponUp();
        if (++rounds % 1024 == 0) audio.clearEvents();
        state.ResumeTiming();

        const long switchesBefore = contextSwitches();
        const long faultsBefore = pageFaults();
        const double cpuBefore = threadCpuMicroseconds();
        const auto begin = std::chrono::steady_clock::now();
        engine.runFrame(kDt);
        const auto end = std::chrono::steady_clock::now();
        const double cpuUs = threadCpuMicroseconds() - cpuBefore;
        const long switches = contextSwitches() - switchesBefore;
        const long faults = pageFaults() - faultsBefore;
        const double frameUs = microseconds(begin, end);

        state.PauseTiming();
        // The first second warms the caches and the allocator up; after it, every frame counts.
        if (++frames > kWarmUpFrames) {
            if (frameUs > slowestUs) {
                slowestUs = frameUs;
                slowestUi = microseconds(before.input, after.input);
                slowestPhysics = microseconds(before.physics, after.physics);
                slowestRest = microseconds(after.physics, end);
                slowestSwitches = switches;
                slowestFaults = faults;
            }
            faultFrames += faults > 0 ? 1 : 0;
            physicsSumUs += microseconds(before.physics, after.physics);
            slowestCpuUs = std::max(slowestCpuUs, cpuUs);
            // A frame the scheduler never interrupted: its wall time is all its own work.
            if (switches == 0) slowestOwnCpuUs = std::max(slowestOwnCpuUs, frameUs);
            if (frameUs > kBudgetUs) ++framesOverBudget;
            if (slowLog && frameUs > slowLogUs)
                std::fprintf(slowLog, "%.9f %.9f %.1f\n",
                             std::chrono::duration<double>(begin.time_since_epoch()).count(),
                             std::chrono::duration<double>(end.time_since_epoch()).count(), frameUs);
        }
        devilsUp += countNamed(scene, "devil", &others);
        state.ResumeTiming();
    }
    if (slowLog) std::fclose(slowLog);
    state.counters["devilsUp"] = benchmark::Counter(double(devilsUp) / double(state.iterations()));
    state.counters["others"] = benchmark::Counter(double(others) / double(state.iterations()));
    // The single slowest frame after the first second (a weapon's start, a burst of kills), microseconds.
    state.counters["slowestUs"] = benchmark::Counter(slowestUs);
    // Where that frame went: the interface's look at the input (its layout when the scene
    // changed), the physics step, and starts, updates, routines and removals.
    state.counters["slowUi"] = benchmark::Counter(slowestUi);
    state.counters["slowPhysics"] = benchmark::Counter(slowestPhysics);
    state.counters["slowRest"] = benchmark::Counter(slowestRest);
    // The physics step's mean, to tell a slow frame's physics from every frame's.
    state.counters["meanPhysics"] = benchmark::Counter(physicsSumUs / double(std::max(1L, frames - kWarmUpFrames)));
    // How often the slowest frame was taken off the processor: when it was, part of its time went
    // to other programs on the machine, and slowestCpuUs (the most processor time any frame used)
    // and slowestUnswitchedUs (the slowest frame that kept the processor throughout) tell what the
    // frame itself cost.
    state.counters["slowSwitches"] = benchmark::Counter(double(slowestSwitches));
    state.counters["slowestCpuUs"] = benchmark::Counter(slowestCpuUs);
    state.counters["slowestUnswitchedUs"] = benchmark::Counter(slowestOwnCpuUs);
    state.counters["overBudget"] = benchmark::Counter(double(framesOverBudget));
    // Pages of memory the slowest frame had mapped in, and how many frames had any: memory the
    // allocator gave back to the system and then had to take again.
    state.counters["slowFaults"] = benchmark::Counter(double(slowestFaults));
    state.counters["faultFrames"] = benchmark::Counter(double(faultFrames));
    // The scene goes while the sound service it plays on (the rain's and the discus's loops) is
    // still there.
    engine.unloadScene();
}
BENCHMARK(BM_ArcheryWeaponFrame)->DenseRange(1, WeaponCatalogue::kCount)->Unit(benchmark::kMicrosecond);

}  // namespace
