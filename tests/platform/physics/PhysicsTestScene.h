/*
 * Runs physics for a test without drawing: a callback fills a scene, the engine steps it in frames
 * of 1/60 s, and the outcome is read back from recorded events. PhysicsScene joins a world to an
 * engine; build() loads the scene that frames() then steps. The free functions fill that scene,
 * with place() as the base of wall() and arrow(). place() also attaches the Recorder that rec()
 * later reads.
 */
#pragma once
// A small engine with physics and helpers to build the objects the physics tests use.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace tvm::test {

// Writes down every physics event its object receives, in order.
class Recorder : public Component {
    TVM_COMPONENT(Recorder)
public:
    std::vector<std::string> events;
    std::vector<Collision> hits;
    void onCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.other->name());
        hits.push_back(c);
    }
    void onTriggerEnter(GameObject& other) override { events.push_back("enter " + other.name()); }
    void onTriggerExit(GameObject& other) override { events.push_back("exit " + other.name()); }
};

struct PhysicsScene {
    // Members are destroyed in reverse order, so the engine goes first, while the world it holds a
    // pointer to still exists.
    PhysicsWorld physics;
    Engine engine;
    double dt = 1.0 / 60;

    PhysicsScene() {
        Log::setConsole(false);
        engine.addSystem(&physics);
        engine.setRendering(false);
    }
    ~PhysicsScene() { Log::setConsole(true); }

    // Loading "T" again runs the builder again, so whatever it captures by reference must still be
    // alive then.
    Scene& build(const std::function<void(Scene&)>& builder) {
        engine.scenes().add("T", builder);
        engine.loadSceneNow("T");
        return engine.scene();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
};

inline GameObject& place(Scene& s, const std::string& name, Vec2 pos, float degrees = 0, GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent);
    // With a parent, pos is relative to it; without one, pos is in world units.
    if (parent) o.transform().setLocalPosition({pos.x, pos.y, 0});
    else o.transform().setPosition({pos.x, pos.y, 0});
    o.transform().setLocalRotation(degrees);
    o.addComponent<Recorder>();
    return o;
}

inline GameObject& wall(Scene& s, const std::string& name, Vec2 pos, Vec2 size, float degrees = 0) {
    GameObject& o = place(s, name, pos, degrees);
    o.addComponent<BoxCollider2D>(size);
    return o;
}

// An arrow: moved by setting its position, a thin box 0.6 long pointing along its rotation.
inline GameObject& arrow(Scene& s, const std::string& name, Vec2 pos, float degrees = 0) {
    GameObject& o = place(s, name, pos, degrees);
    o.addComponent<Rigidbody2D>().movedByPosition = true;
    o.addComponent<BoxCollider2D>(Vec2{0.6f, 0.05f});
    return o;
}

inline void moveTo(GameObject& o, Vec2 pos) { o.transform().setPosition({pos.x, pos.y, 0}); }

// Dereferences without a check, so the object must come from place() or be a copy of one that did.
inline Recorder& rec(GameObject& o) { return *o.getComponent<Recorder>(); }

}  // namespace tvm::test
