#include "platform/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace tvm {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Outlines that differ by less than this are the same (a moving object's outline is recomputed
// each step and may differ in the last bits; rebuilding its fixture would restart its contacts).
constexpr float kShapeTolerance = 1e-5f;
// A moved body keeps touching a collider until they are further apart than this. Box2D's time of
// impact stops short of contact by up to 3 slops and a quarter (round shapes), so this must be more.
constexpr float kLeaveDistance = 4 * b2_linearSlop;

// Box2D 2.4 offers user data only through non-const access.
Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The shape as the game sees it: Box2D's polygons carry a skin of b2_polygonRadius that is left out,
// so hit points lie on the polygon itself.
b2DistanceProxy exactProxy(const b2Shape* shape) {
    b2DistanceProxy proxy;
    proxy.Set(shape, 0);
    if (shape->GetType() == b2Shape::e_polygon) proxy.m_radius = 0;
    return proxy;
}

struct Closest {
    float distance;  // between the surfaces, 0 when they overlap
    b2Vec2 onA, onB;  // the nearest points on the surfaces
    b2Vec2 normal;    // from A towards B; zero when their cores overlap
};

// Box2D's own radius handling moves both points to their middle whenever round shapes overlap,
// and its time of impact leaves round shapes overlapping by 3 slops; so radii are applied here.
Closest closest(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    Closest c{0, out.pointA, out.pointB, b2Vec2_zero};
    if (out.distance > b2_epsilon) {
        c.normal = (out.pointB - out.pointA);
        c.normal *= 1.0f / out.distance;
        c.onA += a.m_radius * c.normal;
        c.onB -= b.m_radius * c.normal;
    }
    c.distance = std::max(0.0f, out.distance - a.m_radius - b.m_radius);
    return c;
}

// Every place a shape takes along the sweep lies in this box: both end boxes when it does not
// turn, the path widened by the farthest point of its outline when it does.
b2AABB sweptBox(const b2Shape& shape, const b2DistanceProxy& proxy, const b2Sweep& s) {
    b2AABB box;
    if (s.a0 == s.a) {
        b2AABB from, to;
        shape.ComputeAABB(&from, b2Transform(s.c0, b2Rot(s.a0)), 0);
        shape.ComputeAABB(&to, b2Transform(s.c, b2Rot(s.a)), 0);
        box.Combine(from, to);
        return box;
    }
    float reach = 0;
    for (int i = 0; i < proxy.m_count; ++i) reach = std::max(reach, proxy.m_vertices[i].Length());
    reach += std::max(proxy.m_radius, shape.m_radius);
    box.lowerBound = b2Min(s.c0, s.c) - b2Vec2(reach, reach);
    box.upperBound = b2Max(s.c0, s.c) + b2Vec2(reach, reach);
    return box;
}

bool samePose(b2Vec2 p, float angle, b2Vec2 q, float angle2) { return p.x == q.x && p.y == q.y && angle == angle2; }

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Whether Box2D can take the outline as it is (it would silently replace a degenerate polygon).
bool usable(const Collider2D::Shape& s) {
    if (s.circle) return s.radius > 0 && std::isfinite(s.radius) && finite(s.center);
    if (s.count < 3 || s.count > b2_maxPolygonVertices) return false;
    double area = 0;
    for (int i = 0; i < s.count; ++i) {
        const Vec2 p = s.points[i], q = s.points[(i + 1) % s.count];
        if (!finite(p) || (q - p).length() < b2_linearSlop) return false;
        area += double(p.x) * q.y - double(q.x) * p.y;
    }
    if (std::abs(area) < 1e-8) return false;
    const double sign = area > 0 ? 1 : -1;
    for (int i = 0; i < s.count; ++i) {
        const Vec2 p = s.points[i], q = s.points[(i + 1) % s.count], r = s.points[(i + 2) % s.count];
        const double cross = (double(q.x) - p.x) * (double(r.y) - q.y) - (double(q.y) - p.y) * (double(r.x) - q.x);
        if (cross * sign < -1e-9) return false;  // not convex
    }
    return true;
}

bool sameShape(const Collider2D::Shape& a, const Collider2D::Shape& b) {
    auto near = [](Vec2 p, Vec2 q) { return std::abs(p.x - q.x) <= kShapeTolerance && std::abs(p.y - q.y) <= kShapeTolerance; };
    if (a.circle != b.circle) return false;
    if (a.circle) return near(a.center, b.center) && std::abs(a.radius - b.radius) <= kShapeTolerance;
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (!near(a.points[i], b.points[i])) return false;
    return true;
}

bool inTree(const GameObject& o, const GameObject* root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// Where the mover, stopped by the time of impact just short of (or for round shapes, just into)
// the collider, meets its surface: from its nearest point, straight on along its flight. When that
// line misses (a corner of the collider met a side of the mover), the collider's nearest point.
b2Vec2 contactPoint(const b2DistanceProxy& mover, const b2Transform& xa, const b2Fixture& target,
                    const b2DistanceProxy& targetProxy, const b2Transform& xb, b2Vec2 flight) {
    const Closest c = closest(mover, xa, targetProxy, xb);
    const float length = flight.Normalize();
    if (length == 0 || c.normal.LengthSquared() == 0) return c.onB;
    const float facing = b2Dot(c.normal, flight);
    if (facing < 0.05f) return c.onB;
    constexpr float kBack = 10 * b2_linearSlop;  // the mover's point may already be a little inside
    const float ahead = kBack + c.distance / facing + b2_linearSlop;
    b2RayCastInput ray;
    ray.p1 = c.onA - kBack * flight;
    ray.p2 = c.onA + ahead * flight;
    ray.maxFraction = 1;
    b2RayCastOutput out;
    if (!target.RayCast(&out, ray, 0)) return c.onB;
    const b2Vec2 hit = ray.p1 + out.fraction * (ray.p2 - ray.p1);
    return b2Distance(hit, c.onB) <= ahead + kBack ? hit : c.onB;
}

}  // namespace

}  // namespace tvm

#if defined(__linux__) && !defined(__ANDROID__)
// Box2D times every island of every step for a profile the game never reads, reading the clock
// five times an island: with a hundred bodies awake that is a tenth of the step. Defined here, the
// shared library's calls come to these instead, which read nothing.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
#endif

namespace tvm {

std::size_t PhysicsWorld::PairKeyHash::operator()(const PairKey& k) const noexcept {
    return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
}

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))) {
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (the engine's scene is freed after it): they must not reach back.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

PhysicsWorld::PairKey PhysicsWorld::keyOf(Collider2D* a, Collider2D* b) {
    return a->serial_ < b->serial_ ? PairKey{a, b} : PairKey{b, a};
}

Rigidbody2D* PhysicsWorld::rigidbodyOf(const b2Body* body) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

bool PhysicsWorld::movedByPosition(const b2Body* body) {
    const Rigidbody2D* rb = rigidbodyOf(body);
    return rb && rb->appliedMover_;
}

bool PhysicsWorld::ignores(const Rigidbody2D& rb, const Collider2D& other) {
    for (const Transform* t = &other.gameObject().transform(); t; t = t->parent()) {
        const GameObject* o = &t->gameObject();
        if (o == &rb.gameObject()) return true;
        if (std::find(rb.ignoredObjects.begin(), rb.ignoredObjects.end(), o) != rb.ignoredObjects.end()) return true;
    }
    return false;
}

// ---- Taking the scene in ----

void PhysicsWorld::sceneLoaded(Engine& engine, Scene&) {
    engine_ = &engine;
    refresh();
}

void PhysicsWorld::registerNew(Scene& scene) {
    // The scene lists its components in creation order and never reorders them, so those made
    // since the last look are the ones after the newest seen: only they are looked at.
    const std::vector<Component*>& all = scene.components();
    auto from = std::partition_point(all.begin(), all.end(),
                                     [this](const Component* c) { return c->creationSerial() <= scannedSerial_; });
    for (auto it = from; it != all.end(); ++it) {
        Component* comp = *it;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp)) {
            if (rb->world_) continue;
            rb->world_ = this;
            rb->serial_ = nextSerial_++;
            bodies_.push_back(rb);
        } else if (auto* c = dynamic_cast<Collider2D*>(comp)) {
            if (c->world_) continue;
            c->world_ = this;
            c->serial_ = nextSerial_++;
            colliders_.push_back(c);
        }
    }
    if (!all.empty()) scannedSerial_ = std::max(scannedSerial_, all.back()->creationSerial());
}

void PhysicsWorld::refresh() {
    if (!engine_) return;
    Scene& scene = engine_->scene();
    bool relink = scene.structureVersion() != linkedStructure_;
    if (scene.serial() != scannedScene_) {
        scannedScene_ = scene.serial();
        scannedVersion_ = -1;
        scannedSerial_ = 0;
    }
    if (scene.componentsVersion() != scannedVersion_) {
        registerNew(scene);
        scannedVersion_ = scene.componentsVersion();
        relink = true;
    }
    linkedStructure_ = scene.structureVersion();
    // Bodies first: colliders are placed in their body's frame.
    for (Rigidbody2D* rb : bodies_) syncBody(*rb);
    // Which body a collider belongs to changes only with the objects' parents or components.
    for (Collider2D* c : colliders_) syncCollider(*c, relink);
}

Rigidbody2D* PhysicsWorld::nearestRigidbody(const GameObject& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->gameObject().getComponent<Rigidbody2D>()) return rb->world_ == this ? rb : nullptr;
    return nullptr;
}

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
    const GameObject& o = rb.gameObject();
    const bool active = o.activeInHierarchy();
    const bool mover = rb.movedByPosition;
    const Vec3 p3 = o.transform().position();
    const b2Vec2 pos(p3.x, p3.y);
    const float degrees = o.transform().rotation();
    const float angle = degrees * kRadiansPerDegree;
    static constexpr b2BodyType kTypes[] = {b2_staticBody, b2_kinematicBody, b2_dynamicBody};
    const b2BodyType type = mover ? b2_dynamicBody : kTypes[int(rb.bodyType)];

    if (!rb.body_) {
        b2BodyDef def;
        def.type = type;
        def.position = pos;
        def.angle = angle;
        def.enabled = active;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        rb.body_ = world_->CreateBody(&def);
        rb.appliedMover_ = mover;
        rb.freshPath_ = true;
        rb.seenPosition_ = {pos.x, pos.y};
        rb.seenRotation_ = degrees;
        if (rb.velocityPending_) {
            rb.body_->SetLinearVelocity({rb.velocity_.x, rb.velocity_.y});
            rb.velocityPending_ = false;
        }
    }
    b2Body& body = *rb.body_;
    if (rb.appliedMover_ != mover) {
        endTouches(rb);
        rb.appliedMover_ = mover;
        rb.freshPath_ = true;
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) f->Refilter();  // see ShouldCollide
    }
    if (body.GetType() != type) body.SetType(type);
    const float gravityScale = mover ? 0.0f : rb.gravityScale;
    if (body.GetGravityScale() != gravityScale) body.SetGravityScale(gravityScale);
    const bool fixed = mover || rb.fixedRotation;
    if (body.IsFixedRotation() != fixed) body.SetFixedRotation(fixed);
    if (body.IsSleepingAllowed() == mover) body.SetSleepingAllowed(!mover);
    if (body.IsEnabled() != active) {
        if (!active) endTouches(rb);
        body.SetEnabled(active);
        if (active) rb.freshPath_ = true;
    }
    if (!active) return;

    // Placed bodies go where their objects are; simulated ones only when game code moved the object.
    const bool placed = mover || type == b2_staticBody;
    const bool movedByGame = pos.x != rb.seenPosition_.x || pos.y != rb.seenPosition_.y || degrees != rb.seenRotation_;
    if ((placed || movedByGame) && !samePose(body.GetPosition(), body.GetAngle(), pos, angle))
        body.SetTransform(pos, angle);
    if (mover) {
        body.SetLinearVelocity({0, 0});
        body.SetAngularVelocity(0);
        rb.placedPosition_ = {pos.x, pos.y};
        rb.placedAngle_ = angle;
    }
    rb.seenPosition_ = {pos.x, pos.y};
    rb.seenRotation_ = degrees;
    rb.stepStartPosition_ = {body.GetPosition().x, body.GetPosition().y};
    rb.stepStartAngle_ = body.GetAngle();
}

void PhysicsWorld::dropFixture(Collider2D& c) {
    if (c.fixture_ && !c.ownBody_) c.fixture_->GetBody()->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    if (c.ownBody_) world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    c.built_ = {};
}

void PhysicsWorld::syncCollider(Collider2D& c, bool relink) {
    GameObject& o = c.gameObject();
    const Transform& t = o.transform();
    const bool live = o.activeInHierarchy() && c.enabled();
    // A body on the collider's own object stays its nearest until it goes (which detaches it):
    // components are only ever added after it. Otherwise, when parents or components changed,
    // the ancestors are looked through.
    const bool onOwnObject = c.attached_ && &c.attached_->gameObject() == &o;
    Rigidbody2D* rb = relink && !onOwnObject ? nearestRigidbody(o) : c.attached_;
    if (rb != c.attached_) {
        dropFixture(c);
        c.attached_ = rb;
    }

    b2Body* body = nullptr;
    if (rb) {
        body = rb->body_;
        if (!body) return;
        if (!live) {
            if (c.fixture_) body->DestroyFixture(c.fixture_);
            c.fixture_ = nullptr;
            c.built_ = {};
            return;
        }
    } else {
        const Vec3 p3 = t.position();
        const b2Vec2 pos(p3.x, p3.y);
        const float angle = t.rotation() * kRadiansPerDegree;
        if (!c.ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = pos;
            def.angle = angle;
            def.enabled = live;
            c.ownBody_ = world_->CreateBody(&def);
        }
        body = c.ownBody_;
        if (body->IsEnabled() != live) body->SetEnabled(live);
        if (!live) return;
        if (!samePose(body->GetPosition(), body->GetAngle(), pos, angle)) body->SetTransform(pos, angle);
    }

    // The outline in the body's frame: scaled by the object's scale, and for a collider below its
    // Rigidbody2D's object, placed where it is relative to that object.
    Collider2D::Shape shape;
    bool ok = c.localShape(shape);
    if (ok) {
        const Vec3 s = t.lossyScale();
        const float radiusScale = std::max(std::abs(s.x), std::abs(s.y));
        const bool onBodyObject = !rb || &rb->gameObject() == &o;
        Vec3 origin;
        double cs = 1, sn = 0;
        if (!onBodyObject) {
            const Transform& bt = rb->gameObject().transform();
            origin = bt.position();
            const double a = double(bt.rotation()) * std::numbers::pi / 180.0;
            cs = std::cos(a);
            sn = std::sin(a);
        }
        auto toBody = [&](Vec2 v) {
            if (onBodyObject) return Vec2{v.x * s.x, v.y * s.y};
            const Vec3 w = t.transformPoint({v.x, v.y, 0});
            const double dx = double(w.x) - origin.x, dy = double(w.y) - origin.y;
            return Vec2{float(cs * dx + sn * dy), float(-sn * dx + cs * dy)};
        };
        if (shape.circle) {
            shape.center = toBody(shape.center);
            shape.radius *= radiusScale;
        } else {
            for (int i = 0; i < shape.count; ++i) shape.points[i] = toBody(shape.points[i]);
        }
        // The outline built already was found usable then: most colliders keep theirs frame after frame.
        if (c.fixture_ && c.builtSensor_ == c.isTrigger && sameShape(shape, c.built_)) return;
        ok = usable(shape);
    }
    if (!ok) {
        if (c.fixture_) body->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        c.built_ = {};
        if (!c.warned_) {
            c.warned_ = true;
            Log::warning(std::string(c.className()) + " on \"" + o.path() +
                         "\" has no usable shape (too small, not convex or too many points); it collides with nothing");
        }
        return;
    }
    if (c.fixture_ && c.builtSensor_ == c.isTrigger && sameShape(shape, c.built_)) return;

    if (c.fixture_) body->DestroyFixture(c.fixture_);
    b2FixtureDef def;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = c.isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (shape.circle) {
        circle.m_p.Set(shape.center.x, shape.center.y);
        circle.m_radius = shape.radius;
        def.shape = &circle;
    } else {
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < shape.count; ++i) v[i].Set(shape.points[i].x, shape.points[i].y);
        polygon.Set(v, shape.count);
        def.shape = &polygon;
    }
    c.fixture_ = body->CreateFixture(&def);
    c.built_ = shape;
    c.builtSensor_ = c.isTrigger;
}

// ---- Components going away ----

void PhysicsWorld::detach(Collider2D& c) {
    dropFixture(c);
    std::erase(colliders_, &c);
    auto mentions = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(pairs_, mentions);
    std::erase_if(began_, mentions);
    for (Event& e : pending_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    for (Rigidbody2D* rb : bodies_)
        std::erase_if(rb->touching_, [&c](const Rigidbody2D::Touch& t) { return t.other == &c || t.own == &c; });
    c.world_ = nullptr;
    c.attached_ = nullptr;
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
    for (Collider2D* c : colliders_)
        if (c->attached_ == &rb) {
            c->fixture_ = nullptr;  // destroyed with the body
            c->attached_ = nullptr;
            c->built_ = {};
        }
    if (rb.body_) world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase(bodies_, &rb);
    rb.world_ = nullptr;
}

void PhysicsWorld::endTouches(Rigidbody2D& rb) {
    for (const Rigidbody2D::Touch& t : rb.touching_)
        if (t.trigger) pending_.push_back({EventKind::TriggerExit, t.own, t.other, {}, false});
    rb.touching_.clear();
    rb.freshPath_ = true;
}

// ---- The step ----

void PhysicsWorld::step(Engine& engine, double dtSec) {
    engine_ = &engine;
    refresh();
    if (dtSec > 0) world_->Step(float(dtSec), kVelocityIterations, kPositionIterations);
    copyBack();
    diffPairs();
    moverPairs_.clear();
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(bodies_))
        if (rb->body_ && rb->appliedMover_ && rb->body_->IsEnabled()) sweep(*rb);
    deliver();
}

void PhysicsWorld::copyBack() {
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || rb->appliedMover_ || body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        const b2Vec2 start(rb->stepStartPosition_.x, rb->stepStartPosition_.y);
        if (samePose(p, angle, start, rb->stepStartAngle_)) continue;
        Transform& t = rb->gameObject().transform();
        t.setPosition({p.x, p.y, t.position().z});
        if (angle != rb->stepStartAngle_) t.setRotation(angle / kRadiansPerDegree);
        const Vec3 back = t.position();
        rb->seenPosition_ = {back.x, back.y};
        rb->seenRotation_ = t.rotation();
    }
}

// A body moved by position is never pushed and what it meets is found by its sweep, so Box2D's
// contacts with it would only be computed to be thrown away: none is made. The one kept is a solid
// contact with a simulated body, which Box2D uses to wake that body.
bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    const b2Body* ba = a->GetBody();
    const b2Body* bb = b->GetBody();
    const bool moverA = movedByPosition(ba), moverB = movedByPosition(bb);
    if (!moverA && !moverB) return true;
    if (a->IsSensor() || b->IsSensor() || (moverA && moverB)) return false;
    const b2Body* other = moverA ? bb : ba;
    return other->GetType() == b2_dynamicBody;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b || movedByPosition(fa->GetBody()) || movedByPosition(fb->GetBody())) return;
    Pair p{a, b, fa->IsSensor() || fb->IsSensor(), {}, false};
    if (!p.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        p.point = {wm.points[0].x, wm.points[0].y};
        p.hasPoint = true;
    }
    began_.push_back(p);
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Nothing may push a body moved by position; what it meets is found by its sweep.
    if (movedByPosition(contact->GetFixtureA()->GetBody()) || movedByPosition(contact->GetFixtureB()->GetBody()))
        contact->SetEnabled(false);
}

// Box2D's begin-contact callback alone would report a pair again whenever a fixture is rebuilt
// (a scale change) and would miss the end of a pair whose fixture went away; so the touching pairs
// after the step are compared with those after the last one.
void PhysicsWorld::diffPairs() {
    std::vector<Pair> now;
    std::unordered_set<PairKey, PairKeyHash> nowKeys;
    for (b2Contact* ct = world_->GetContactList(); ct; ct = ct->GetNext()) {
        if (!ct->IsTouching()) continue;
        const b2Fixture* fa = ct->GetFixtureA();
        const b2Fixture* fb = ct->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (!a || !b || movedByPosition(fa->GetBody()) || movedByPosition(fb->GetBody())) continue;
        if (!nowKeys.insert(keyOf(a, b)).second) continue;
        Pair p{a, b, fa->IsSensor() || fb->IsSensor(), {}, false};
        if (!p.trigger && ct->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            ct->GetWorldManifold(&wm);
            p.point = {wm.points[0].x, wm.points[0].y};
            p.hasPoint = true;
        }
        now.push_back(p);
    }
    std::unordered_set<PairKey, PairKeyHash> oldKeys;
    for (const Pair& p : pairs_) oldKeys.insert(keyOf(p.a, p.b));

    std::unordered_set<PairKey, PairKeyHash> entered;
    std::vector<Pair> passedThrough;  // triggers begun and ended inside the step
    auto event = [](EventKind kind, const PairKey& k, const Pair& p) {
        return Event{kind, const_cast<Collider2D*>(k.a), const_cast<Collider2D*>(k.b), p.point, p.hasPoint};
    };
    auto enter = [&](const Pair& p) {
        const PairKey k = keyOf(p.a, p.b);
        if (oldKeys.count(k) || !entered.insert(k).second) return;
        pending_.push_back(event(p.trigger ? EventKind::TriggerEnter : EventKind::Collision, k, p));
        if (p.trigger && !nowKeys.count(k)) passedThrough.push_back(p);
    };
    for (const Pair& p : began_) enter(p);
    for (const Pair& p : now) enter(p);
    for (const Pair& p : pairs_)
        if (p.trigger && !nowKeys.count(keyOf(p.a, p.b))) pending_.push_back(event(EventKind::TriggerExit, keyOf(p.a, p.b), p));
    for (const Pair& p : passedThrough) pending_.push_back(event(EventKind::TriggerExit, keyOf(p.a, p.b), p));
    pairs_ = std::move(now);
    began_.clear();
}

void PhysicsWorld::sweep(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    const b2Vec2 p1(rb.placedPosition_.x, rb.placedPosition_.y);
    const float a1 = rb.placedAngle_;
    const b2Vec2 p0 = rb.freshPath_ ? p1 : b2Vec2(rb.pathStart_.x, rb.pathStart_.y);
    const float a0 = rb.freshPath_ ? a1 : rb.pathStartAngle_;
    const float turn = std::remainder(a1 - a0, 2 * std::numbers::pi_v<float>);  // the short way round
    rb.stepPathFrom_ = {p0.x, p0.y};
    rb.stepPathFromAngle_ = a0;
    rb.pathStart_ = {p1.x, p1.y};
    rb.pathStartAngle_ = a1;
    rb.freshPath_ = false;

    // Kept between sweeps, so that a frame's sweeps allocate nothing once they have grown.
    std::vector<SweepPart>& parts = sweepParts_;
    parts.clear();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (Collider2D* c = colliderOf(f)) parts.push_back({c, f, exactProxy(f->GetShape())});

    b2Sweep sweepA;
    sweepA.localCenter.SetZero();
    sweepA.c0 = p0;
    sweepA.c = p1;
    sweepA.a0 = a0;
    sweepA.a = a0 + turn;
    sweepA.alpha0 = 0;
    const b2Transform x0(p0, b2Rot(a0));
    const b2Transform x1(p1, b2Rot(a1));

    // Everything the path can reach lies in this box: both end boxes for a pure translation, the
    // path widened by the farthest point of the outline when it also turns.
    std::vector<b2Fixture*>& candidates = sweepCandidates_;
    candidates.clear();
    b2AABB pathBox;  // the box, with room for the distance at which the time of impact counts a touch
    pathBox.lowerBound.SetZero();
    pathBox.upperBound.SetZero();
    if (!parts.empty()) {
        b2AABB box;
        bool first = true;
        for (const SweepPart& part : parts) {
            b2AABB b;
            if (turn == 0) {
                b2AABB e0, e1;
                part.fixture->GetShape()->ComputeAABB(&e0, x0, 0);
                part.fixture->GetShape()->ComputeAABB(&e1, x1, 0);
                b.Combine(e0, e1);
            } else {
                float reach = 0;
                for (int i = 0; i < part.proxy.m_count; ++i) reach = std::max(reach, part.proxy.m_vertices[i].Length());
                reach += part.proxy.m_radius;
                b.lowerBound = b2Min(p0, p1) - b2Vec2(reach, reach);
                b.upperBound = b2Max(p0, p1) + b2Vec2(reach, reach);
            }
            if (first) box = b;
            else box.Combine(b);
            first = false;
        }
        struct Collect : b2QueryCallback {
            std::vector<b2Fixture*>* out;
            bool ReportFixture(b2Fixture* f) override {
                out->push_back(f);
                return true;
            }
        } collect;
        collect.out = &candidates;
        world_->QueryAABB(&collect, box);
        pathBox = box;
        pathBox.lowerBound -= b2Vec2(kLeaveDistance, kLeaveDistance);
        pathBox.upperBound += b2Vec2(kLeaveDistance, kLeaveDistance);
    }

    auto touching = [&rb](const Collider2D* other) {
        return std::any_of(rb.touching_.begin(), rb.touching_.end(),
                           [other](const Rigidbody2D::Touch& t) { return t.other == other; });
    };
    std::vector<SweepHit>& hits = sweepHits_;
    hits.clear();
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (b2Fixture* g : candidates) {
        if (g->GetBody() == body) continue;
        Collider2D* other = colliderOf(g);
        if (!other) continue;
        // Two moved bodies meet along both their paths, and the pair belongs to the earlier one
        // (it keeps the touch and reports the leaving): the later one reports only what the
        // earlier one's sweep did not find, such as a fast blade crossing a slow devil.
        Rigidbody2D* orb = rigidbodyOf(g->GetBody());
        const bool mover = orb && orb->appliedMover_;
        const bool earlier = mover && orb->serial_ < rb.serial_;
        const bool stillOther = !mover || (!earlier && orb->freshPath_);
        // What this body touches already is not reported again; a collider standing still whose
        // shape lies clear of the path cannot be met (Box2D's broad phase pads its boxes).
        if (!earlier && touching(other)) continue;
        if (stillOther && !b2TestOverlap(g->GetAABB(0), pathBox)) continue;
        if (ignores(rb, *other)) continue;
        if (earlier && std::any_of(orb->touching_.begin(), orb->touching_.end(), [&](const Rigidbody2D::Touch& t) {
                return t.own == other && t.other->fixture_ && t.other->fixture_->GetBody() == body;
            }))
            continue;
        if (earlier && std::any_of(moverPairs_.begin(), moverPairs_.end(), [&](const PairKey& k) {
                return (k.a == other && k.b->fixture_ && k.b->fixture_->GetBody() == body) ||
                       (k.b == other && k.a->fixture_ && k.a->fixture_->GetBody() == body);
            }))
            continue;
        const b2DistanceProxy proxyB = exactProxy(g->GetShape());
        const b2Transform xb = g->GetBody()->GetTransform();
        b2Sweep sweepB;
        sweepB.localCenter.SetZero();
        sweepB.c = xb.p;
        sweepB.a = xb.q.GetAngle();
        sweepB.c0 = sweepB.c;
        sweepB.a0 = sweepB.a;
        if (mover && (earlier || !orb->freshPath_)) {
            // An earlier body has swept already and kept where it came from; a later one not yet.
            const Vec2 from = earlier ? orb->stepPathFrom_ : orb->pathStart_;
            const float fromAngle = earlier ? orb->stepPathFromAngle_ : orb->pathStartAngle_;
            sweepB.c0 = {from.x, from.y};
            sweepB.a0 = sweepB.a - std::remainder(sweepB.a - fromAngle, 2 * std::numbers::pi_v<float>);
            // Paths whose boxes lie further apart than a touch cannot meet: the time of impact
            // would only find them apart.
            if (!b2TestOverlap(sweptBox(*g->GetShape(), proxyB, sweepB), pathBox)) continue;
        }
        sweepB.alpha0 = 0;
        const SweepPart* best = nullptr;
        float bestT = 2;
        for (const SweepPart& part : parts) {
            b2TOIInput in;
            in.proxyA = part.proxy;
            in.proxyB = proxyB;
            in.sweepA = sweepA;
            in.sweepB = sweepB;
            in.tMax = 1;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            if ((out.state == b2TOIOutput::e_touching || out.state == b2TOIOutput::e_overlapped) && out.t < bestT) {
                bestT = out.t;
                best = &part;
            }
        }
        if (!best) continue;
        b2Transform xa;
        sweepA.GetTransform(&xa, bestT);
        const b2Vec2 onB = contactPoint(best->proxy, xa, *g, proxyB, xb, p1 - p0);
        hits.push_back({other, best->collider, bestT, {onB.x, onB.y}, best->fixture->IsSensor() || g->IsSensor(),
                        earlier ? orb : nullptr, mover});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const SweepHit& a, const SweepHit& b) {
        return a.t != b.t ? a.t < b.t : a.other->serial_ < b.other->serial_;
    });

    std::vector<Rigidbody2D::Touch>& candidatesToKeep = sweepKeep_;
    candidatesToKeep.assign(rb.touching_.begin(), rb.touching_.end());
    for (const SweepHit& h : hits) {
        if (!h.owner && touching(h.other)) continue;
        if (h.mover) moverPairs_.push_back(keyOf(h.own, h.other));
        pending_.push_back(h.trigger ? Event{EventKind::TriggerEnter, h.own, h.other, {}, false}
                                     : Event{EventKind::Collision, h.own, h.other, h.point, true});
        if (h.owner)
            h.owner->touching_.push_back({h.own, h.other, h.trigger});
        else
            candidatesToKeep.push_back({h.other, h.own, h.trigger});
    }
    // What it still touches where it now stands stays touched; the rest it has left.
    std::vector<Rigidbody2D::Touch>& kept = rb.touching_;
    kept.clear();
    for (const Rigidbody2D::Touch& t : candidatesToKeep) {
        bool near = false;
        const b2Fixture* g = t.other->fixture_;
        if (g && g->GetBody()->IsEnabled() && !ignores(rb, *t.other)) {
            const b2DistanceProxy proxyB = exactProxy(g->GetShape());
            for (const SweepPart& part : parts)
                if (closest(part.proxy, x1, proxyB, g->GetBody()->GetTransform()).distance <= kLeaveDistance) near = true;
        }
        if (near) kept.push_back(t);
        else if (t.trigger) pending_.push_back({EventKind::TriggerExit, t.own, t.other, {}, false});
    }
}

// ---- Delivery ----

void PhysicsWorld::deliver() {
    // Handlers may add events (and, loading a scene at once, remove colliders): index, re-check.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        auto valid = [this, i] { return pending_[i].a && pending_[i].b; };
        for (int side = 0; side < 2 && valid(); ++side) {
            const Event e = pending_[i];
            Collider2D* self = side == 0 ? e.a : e.b;
            GameObject* other = &(side == 0 ? e.b : e.a)->gameObject();
            GameObject* targets[2] = {&self->gameObject(), nullptr};
            if (self->attached_ && &self->attached_->gameObject() != targets[0]) targets[1] = &self->attached_->gameObject();
            for (GameObject* target : targets) {
                if (!target || !valid() || !target->activeInHierarchy()) continue;
                for (std::size_t k = 0; valid() && k < target->components().size(); ++k) {
                    Component& comp = *target->components()[k];
                    switch (e.kind) {
                        case EventKind::Collision: comp.onCollisionEnter(Collision{other, e.point, e.hasPoint}); break;
                        case EventKind::TriggerEnter: comp.onTriggerEnter(*other); break;
                        case EventKind::TriggerExit: comp.onTriggerExit(*other); break;
                    }
                }
            }
        }
    }
    pending_.clear();
}

// ---- Queries ----

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 from, Vec2 to, const GameObject* ignore, bool hitTriggers) {
    refresh();
    if (!finite(from) || !finite(to) || (to - from).length() == 0) return std::nullopt;
    struct Nearest : b2RayCastCallback {
        const GameObject* ignore;
        bool hitTriggers;
        std::optional<RaycastHit2D> hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = colliderOf(f);
            if (!c || (f->IsSensor() && !hitTriggers) || (ignore && inTree(c->gameObject(), ignore))) return -1;
            hit = RaycastHit2D{&c->gameObject(), c, {point.x, point.y}, {normal.x, normal.y}, fraction};
            return fraction;  // only nearer hits from now on
        }
    } nearest;
    nearest.ignore = ignore;
    nearest.hitTriggers = hitTriggers;
    world_->RayCast(&nearest, {from.x, from.y}, {to.x, to.y});
    return nearest.hit;
}

GameObject* PhysicsWorld::overlapPoint(Vec2 point, bool hitTriggers) {
    refresh();
    if (!finite(point)) return nullptr;
    struct Contains : b2QueryCallback {
        b2Vec2 p;
        bool hitTriggers;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            if (!c || (f->IsSensor() && !hitTriggers) || !f->TestPoint(p)) return true;
            if (!found || c->serial_ < found->serial_) found = c;
            return true;
        }
    } contains;
    contains.p.Set(point.x, point.y);
    contains.hitTriggers = hitTriggers;
    b2AABB box;
    const b2Vec2 margin(1e-3f, 1e-3f);
    box.lowerBound = contains.p - margin;
    box.upperBound = contains.p + margin;
    world_->QueryAABB(&contains, box);
    return contains.found ? &contains.found->gameObject() : nullptr;
}

}  // namespace tvm
