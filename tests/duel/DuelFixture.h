#pragma once
// A real engine running the duel scene headless: settings in memory, the physics world, the
// interface, silent sound that records its plays, and a pointer the test moves frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "duel/DuelScenes.h"
#include "duel/QuitAndPause.h"
#include "duel/TovinVsMurak.h"
#include "duel/murakArrwoScript.h"
#include "duel/powerArrowButtons.h"
#include "duel/tovinArrowScript.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"
#include "tests/duel/HeadlessRig.h"
#include "tests/duel/TestPointer.h"

namespace tvm {

class DuelFixture : public ::testing::Test, protected HeadlessRig {
protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        store.write("isSoundOn", 1);
        store.write("isWindOn", 0);
        store.write("isForBeginner", 0);
        store.write("isDoublePlayer", 0);
        store.write("Current_scene", 0);
        start();
        DuelScenes::registerAll(engine.scenes());
    }

    /// Loads a fresh duel with the random numbers seeded; runs no frame.
    void load(std::uint32_t seed = 1) {
        engine.random().seed(seed);
        ASSERT_TRUE(engine.loadSceneNow("TovinVsMurak"));
    }
    void frame() { engine.runFrame(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void down(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerDown({float(x), float(y)}); };
        frame();
    }
    void move(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerMove({float(x), float(y)}); };
        frame();
    }
    void up(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerUp({float(x), float(y)}); };
        frame();
    }
    void tap(double x, double y) {
        pointer.next = [=](Input& in) {
            in.pointerDown({float(x), float(y)});
            in.pointerUp({float(x), float(y)});
        };
        frame();
    }
    /// Holds the pointer at a point for a frame, then releases it there in the next.
    void shoot(double x, double y) {
        down(x, y);
        up(x, y);
    }

    GameObject* find(const std::string& name) { return engine.scene().find(name); }
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    /// The scene's component of that kind; a scene without one (another scene was loaded) fails
    /// the test with an exception that says so, rather than crashing the test program.
    template <class T>
    T& component(const char* kind) {
        T* c = engine.scene().findComponent<T>();
        if (!c) throw std::runtime_error("the scene \"" + engine.scene().name() + "\" has no " + kind);
        return *c;
    }
    TovinVsMurak& ctrl() { return component<TovinVsMurak>("TovinVsMurak"); }
    powerArrowButtons& power() { return component<powerArrowButtons>("powerArrowButtons"); }
    QuitAndPause& pause() { return component<QuitAndPause>("QuitAndPause"); }
    tovinArrowScript& tovinHits() { return component<tovinArrowScript>("tovinArrowScript"); }
    murakArrwoScript& murakHits() { return component<murakArrwoScript>("murakArrwoScript"); }

    /// Runs frames until the condition holds (at most maxFrames); whether it came.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
};

}  // namespace tvm
