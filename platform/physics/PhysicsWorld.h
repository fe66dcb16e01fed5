#pragma once
// The physics of the current scene on Box2D. Components find it with
// engine().system<PhysicsWorld>(). In frame step 2 it takes in the scene's colliders and bodies,
// places static, kinematic and moved-by-position bodies where their objects are, steps Box2D
// once, copies simulated bodies back to their objects, sweeps the bodies moved by position along
// their paths, and only then delivers what was found: onCollisionEnter, onTriggerEnter and
// onTriggerExit, to every component of both objects (each told of the other).
//
// Units are world units and seconds; gravity is (0, -9.81) unless set.

#include <box2d/b2_distance.h>
#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Vec2.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"

class b2Body;
class b2Fixture;
class b2World;
struct b2Transform;

namespace tvm {

class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;
class Scene;

class PhysicsWorld : public EngineSystem, private b2ContactListener, private b2ContactFilter {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity of a new world, world units per second squared.
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    /// Frame step 2: one Box2D step of dtSec seconds, then the contacts and trigger changes found.
    void step(Engine& engine, double dtSec) override;
    /// Takes in the new scene's colliders and bodies at once, so queries work before the first step.
    void sceneLoaded(Engine& engine, Scene& scene) override;

    /// The nearest collider on the segment from..to, skipping ignore and its descendants, and
    /// triggers unless hitTriggers. A collider the segment starts inside is not hit. Sees the
    /// scene as it is now (objects moved this frame included).
    std::optional<RaycastHit2D> raycast(Vec2 from, Vec2 to, const GameObject* ignore = nullptr,
                                        bool hitTriggers = false);
    /// The object of a collider containing the point (the earliest made, when several do), or
    /// null; triggers count only with hitTriggers.
    GameObject* overlapPoint(Vec2 point, bool hitTriggers = false);

    /// Gravity in world units per second squared.
    Vec2 gravity() const;
    /// Sets the gravity.
    void setGravity(Vec2 g);
    /// Number of Box2D bodies alive: one per Rigidbody2D and one per collider without one.
    int bodyCount() const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    enum class EventKind { Collision, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Collider2D* a;
        Collider2D* b;
        Vec2 point;
        bool hasPoint;
    };
    // Two colliders touching by Box2D's own contacts (bodies not moved by position).
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        bool trigger;
        Vec2 point;
        bool hasPoint;
    };
    struct PairKey {
        const Collider2D* a;
        const Collider2D* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const noexcept;
    };

    // A component going away takes its Box2D objects and every mention of it with it.
    void detach(Collider2D& c);
    void detach(Rigidbody2D& rb);

    void refresh();
    void registerNew(Scene& scene);
    void syncBody(Rigidbody2D& rb);
    void syncCollider(Collider2D& c, bool relink);
    void dropFixture(Collider2D& c);
    void endTouches(Rigidbody2D& rb);
    Rigidbody2D* nearestRigidbody(const GameObject& o) const;
    void copyBack();
    void diffPairs();
    void sweep(Rigidbody2D& rb);
    void deliver();
    static PairKey keyOf(Collider2D* a, Collider2D* b);
    static Rigidbody2D* rigidbodyOf(const b2Body* body);
    static bool movedByPosition(const b2Body* body);
    static bool ignores(const Rigidbody2D& rb, const Collider2D& other);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    std::unique_ptr<b2World> world_;
    Engine* engine_ = nullptr;
    long scannedScene_ = 0;    // serial of the scene last taken in
    long scannedVersion_ = -1;  // its components version then
    long scannedSerial_ = 0;    // creation serial of the newest of its components seen
    long linkedStructure_ = -1;  // the structure version colliders were last linked to their bodies at
    long nextSerial_ = 1;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Pair> pairs_;       // touching after the last step, in the order they began
    std::vector<Pair> began_;       // begun inside this step's Box2D callbacks
    std::vector<PairKey> moverPairs_;  // pairs of two moved bodies this step's sweeps reported
    std::vector<Event> pending_;    // found, not yet delivered

    // What one sweep works with: the moved body's shapes, what its path box meets, and what it hit.
    struct SweepPart {
        Collider2D* collider;
        b2Fixture* fixture;
        b2DistanceProxy proxy;
    };
    struct SweepHit {
        Collider2D* other;
        Collider2D* own;
        float t;
        Vec2 point;
        bool trigger;
        Rigidbody2D* owner;  // an earlier moved body, which keeps the touch; null: this body
        bool mover;          // the other body is moved by position too
    };
    std::vector<SweepPart> sweepParts_;
    std::vector<b2Fixture*> sweepCandidates_;
    std::vector<SweepHit> sweepHits_;
    std::vector<Rigidbody2D::Touch> sweepKeep_;
};

}  // namespace tvm
