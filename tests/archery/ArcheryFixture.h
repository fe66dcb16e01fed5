#pragma once
// A real engine running the archery scene headless: settings in memory (writes counted per key),
// the physics world, the interface, silent sound that records its plays, and a pointer the test
// moves frame by frame.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archery/Archery.h"
#include "archery/ArcheryScenes.h"
#include "archery/Archery_Collision.h"
#include "archery/Devil_fly.h"
#include "archery/Devils_generate.h"
#include "archery/QuitPauseGameover.h"
#include "frontend/FrontendScenes.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/duel/HeadlessRig.h"
#include "tests/duel/TestPointer.h"

namespace tvm {

/// A memory store that counts the writes of each key, to tell "unchanged" from "rewritten".
class CountingStore : public SettingsStore {
public:
    using SettingsStore::read;
    std::map<std::string, int, std::less<>> writes;

    std::int32_t read(std::string_view key, std::int32_t fallback) const override { return inner.read(key, fallback); }
    void write(std::string_view key, std::int32_t value) override {
        ++writes[std::string(key)];
        inner.write(key, value);
    }
    bool exists(std::string_view key) const override { return inner.exists(key); }
    void clearAll() override { inner.clearAll(); }
    void transaction(const std::function<void()>& change) override { inner.transaction(change); }
    std::vector<std::pair<std::string, std::int32_t>> all() const override { return inner.all(); }

private:
    MemorySettingsStore inner;
};

class ArcheryFixture : public ::testing::Test, public HeadlessRigOf<CountingStore> {
public:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        store.write("isSoundOn", 1);
        store.write("Current_scene", 0);
        store.write("Free_devil", 19);
        store.write("myCoin", 0);
        store.write("Arch_highScore", 0);
        store.write("isRated", 0);
        store.write("isAlreadyOpen", 1);
        store.writes.clear();
        start();
        ArcheryScenes::registerAll(engine.scenes());
        FrontendScenes::registerAll(engine.scenes());
    }
    void TearDown() override { engine.unloadScene(); }

    /// Loads a fresh game with the random numbers seeded and runs its first frame.
    void load(std::uint32_t seed = 1) {
        engine.random().seed(seed);
        ASSERT_TRUE(engine.loadSceneNow("Archery"));
        frame();
    }
    void frame(double dt = kDt) { engine.runFrame(dt); }
    void frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    void input(std::function<void(Input&)> feed) {
        pointer.next = std::move(feed);
        frame();
    }
    void down(double x, double y) {
        input([=](Input& in) { in.pointerDown({float(x), float(y)}); });
    }
    void move(double x, double y) {
        input([=](Input& in) { in.pointerMove({float(x), float(y)}); });
    }
    void up(double x, double y) {
        input([=](Input& in) { in.pointerUp({float(x), float(y)}); });
    }
    /// Holds the pointer at a point for a frame, then releases it there in the next.
    void shoot(double x, double y) {
        down(x, y);
        up(x, y);
    }
    void back() {
        input([](Input& in) { in.back(); });
    }

    GameObject* find(const std::string& name) { return engine.scene().find(name); }
    bool shown(const std::string& name) {
        GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) {
        GameObject* o = find(name);
        Label* l = o ? o->getComponent<Label>() : nullptr;
        return l ? l->text() : "<no label " + name + ">";
    }
    Archery& ctrl() { return *engine.scene().findComponent<Archery>(); }
    Archery_Collision& hits() { return *engine.scene().findComponent<Archery_Collision>(); }
    QuitPauseGameover& pause() { return *engine.scene().findComponent<QuitPauseGameover>(); }
    Devils_generate& launcher() { return *engine.scene().findComponent<Devils_generate>(); }

    /// The shown objects whose name starts with prefix, in creation order.
    std::vector<GameObject*> shownNamed(const std::string& prefix) {
        std::vector<GameObject*> out;
        for (auto& o : engine.scene().objects())
            if (o->name().rfind(prefix, 0) == 0 && o->activeInHierarchy() && !o->removalPending())
                out.push_back(o.get());
        return out;
    }
    /// The devils in play (copies of the templates).
    std::vector<GameObject*> devilsInPlay() {
        std::vector<GameObject*> out;
        for (GameObject* o : shownNamed("devil"))
            if (o->name().find(" (copy)") != std::string::npos) out.push_back(o);
        return out;
    }
    /// A copy of devil number n standing at (x, y), started and held there until the game moves it.
    GameObject& devilAt(int n, float x, float y) {
        GameObject* original = find("devil" + std::to_string(n));
        EXPECT_NE(original, nullptr);
        GameObject& d = engine.scene().instantiate(*original);
        d.setActive(true);
        frame(0);  // starts it, where it sets its height to the launch height
        d.getComponent<Devil_fly>()->posY = y;
        d.transform().setPosition({x, y, 0});
        return d;
    }

    /// Runs frames until the condition holds (at most maxFrames); whether it came.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
};

}  // namespace tvm
