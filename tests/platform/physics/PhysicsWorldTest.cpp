// Simulated bodies, triggers, hidden and removed objects, queries and the colliders' placement.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsTestScene.h"

using namespace tvm;
using namespace tvm::test;

// Compares the frame of the first hit with free fall. The drop's lower edge starts at 5 - 0.25 =
// 4.75 and the ground's top is at 0.5, which leaves 4.25 to fall. Gravity scale 1 gives 0.93 s,
// about 56 frames; scale 2 gives about 39 and scale 0.5 about 79, all well inside the limit of
// 300.
TEST(PhysicsWorld, AFallingBodyLandsOnAStaticBoxAfterTheTimeItsGravityScaleGives) {
    struct Case {
        float gravityScale;
        bool lands;
    };
    const Case cases[] = {{1, true}, {2, true}, {0.5f, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityScale);
        PhysicsScene w;
        GameObject* drop = nullptr;
        GameObject* ground = nullptr;
        w.build([&](Scene& s) {
            ground = &wall(s, "ground", {0, 0}, {10, 1});  // top at y = 0.5
            drop = &place(s, "drop", {0, 5});
            drop->addComponent<Rigidbody2D>().gravityScale = c.gravityScale;
            drop->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
        });
        // Zero stands for "not landed yet" and keeps the loop going, so the number kept is that of
        // the first frame that left a hit.
        long landedFrame = 0;
        for (int i = 0; i < 300 && !landedFrame; ++i) {
            w.frames(1);
            if (!rec(*drop).hits.empty()) landedFrame = w.engine.frameCount();
        }
        // With a gravity scale of 0 the formula below would divide by zero, so this case ends
        // here, once the height is seen to be exactly the starting one.
        if (!c.lands) {
            EXPECT_TRUE(rec(*drop).hits.empty());
            EXPECT_EQ(drop->transform().position().y, 5.0f);
            continue;
        }
        // Falling 4.25 units from rest: t = sqrt(2 h / (g s)).
        const double expected = std::sqrt(2 * 4.25 / (9.81 * c.gravityScale)) * 60;
        EXPECT_NEAR(double(landedFrame), expected, 3.0);
        ASSERT_EQ(rec(*drop).hits.size(), 1u);
        EXPECT_EQ(rec(*drop).hits[0].other, ground);
        EXPECT_TRUE(rec(*drop).hits[0].hasPoint);
        EXPECT_NEAR(rec(*drop).hits[0].point.y, 0.5f, 0.05f);
        // Two flat faces meet along an edge 0.5 wide, so the reported point may lie up to 0.25 to
        // either side of the centre.
        EXPECT_NEAR(rec(*drop).hits[0].point.x, 0, 0.3f);
        ASSERT_EQ(rec(*ground).hits.size(), 1u);
        EXPECT_EQ(rec(*ground).hits[0].other, drop);
        w.frames(120);
        // The centre comes to rest half a box above the ground's top: 0.5 + 0.25 = 0.75.
        EXPECT_NEAR(drop->transform().position().y, 0.75f, 0.02f) << "rests on the box, copied back to its object";
        EXPECT_EQ(rec(*drop).hits.size(), 1u) << "resting is not a new contact";
    }
}

// The zone spans y from 2.5 to 3.5 and the ball has a radius of 0.25, so it is clear of the zone
// once its centre is below 2.25, long before it rests on the ground at 0.75. That fixes the order
// enter, exit, hit. Falling the 5.25 units takes about 62 frames if nothing slows the ball, and
// the 180 frames leave time to settle.
TEST(PhysicsWorld, ATriggerDoesNotBlockAndReportsEnterAndExitToBothSides) {
    PhysicsScene w;
    GameObject* drop = nullptr;
    GameObject* zone = nullptr;
    w.build([&](Scene& s) {
        zone = &wall(s, "zone", {0, 3}, {4, 1});
        zone->getComponent<BoxCollider2D>()->isTrigger = true;
        wall(s, "ground", {0, 0}, {10, 1});
        drop = &place(s, "drop", {0, 6});
        drop->addComponent<Rigidbody2D>();
        drop->addComponent<CircleCollider2D>(0.25f);
    });
    w.frames(180);
    EXPECT_EQ(rec(*drop).events, (std::vector<std::string>{"enter zone", "exit zone", "hit ground"}));
    EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter drop", "exit drop"}));
    EXPECT_NEAR(drop->transform().position().y, 0.75f, 0.02f);
}

// The visitor stands still at the centre of the zone with no gravity, so a change of its active
// state is the only thing that can start or end the touch.
TEST(PhysicsWorld, HidingATriggersVisitorEndsTheirTouchAndShowingItAgainStartsOne) {
    PhysicsScene w;
    GameObject* visitor = nullptr;
    GameObject* zone = nullptr;
    w.build([&](Scene& s) {
        zone = &wall(s, "zone", {0, 0}, {4, 4});
        zone->getComponent<BoxCollider2D>()->isTrigger = true;
        visitor = &place(s, "visitor", {0, 0});
        visitor->addComponent<Rigidbody2D>().gravityScale = 0;
        visitor->addComponent<CircleCollider2D>(0.25f);
    });
    w.frames(3);
    EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter visitor"}));
    visitor->setActive(false);
    w.frames(3);
    EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter visitor", "exit visitor"}));
    visitor->setActive(true);
    w.frames(3);
    EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter visitor", "exit visitor", "enter visitor"}));
    // Two enters in a row: the exit caused by hiding reached the zone alone, so code that pairs
    // enter with exit on the hidden side cannot count on getting both.
    EXPECT_EQ(rec(*visitor).events, (std::vector<std::string>{"enter zone", "enter zone"}))
        << "a hidden object is told nothing";
}

TEST(PhysicsWorld, AHiddenObjectsColliderIsNotHitUntilShownAgain) {
    PhysicsScene w;
    GameObject* a = nullptr;
    GameObject* fort = nullptr;
    GameObject* gate = nullptr;
    w.build([&](Scene& s) {
        fort = &place(s, "fort", {0, 0});
        // Local position (5, 0) under a fort at the origin puts the gate at world x = 5, halfway
        // along the arrow's flight.
        gate = &place(s, "gate", {5, 0}, 0, fort);
        gate->addComponent<BoxCollider2D>(Vec2{0.05f, 2});
        a = &arrow(s, "arrow", {0, 0});
    });
    fort->setActive(false);  // hides the gate below it
    w.frames(1);
    // One jump of 10 units passes a gate only 0.05 thick. The arrow overlaps it neither before nor
    // after the move, so a hit could come only from sweeping the path between the two positions.
    moveTo(*a, {10, 0});
    w.frames(1);
    EXPECT_TRUE(rec(*a).hits.empty());
    // The arrow now stands at x = 10 and its box begins at 9.7, on the ray itself, so it has to be
    // ignored for the ray to find nothing.
    EXPECT_FALSE(w.physics.raycast({0, 0}, {10, 0}, a).has_value());
    EXPECT_EQ(w.physics.overlapPoint({5, 0}), nullptr);

    fort->setActive(true);
    // No frame has run since the fort was shown, so the query has to pick up the change by itself.
    EXPECT_EQ(w.physics.overlapPoint({5, 0}), gate) << "queries see the scene as it is now";
    // The same path flown backwards, now with the gate shown: the single hit in the list comes
    // from this flight.
    moveTo(*a, {0, 0});
    w.frames(1);
    EXPECT_EQ(rec(*a).events, (std::vector<std::string>{"hit gate"}));
}

// Follows bodyCount() through copying, destroying and reloading. The builder is kept in a variable
// and captures by reference, so when the scene is loaded again it runs again and points ball and
// zone at the new objects.
TEST(PhysicsWorld, RemovedObjectsAndUnloadedScenesLeaveNoBodies) {
    PhysicsScene w;
    GameObject* ball = nullptr;
    GameObject* zone = nullptr;
    auto builder = [&](Scene& s) {
        wall(s, "ground", {0, 0}, {10, 1});  // one static body
        zone = &wall(s, "zone", {0, 3}, {4, 4});  // one static body
        zone->getComponent<BoxCollider2D>()->isTrigger = true;
        ball = &place(s, "ball", {0, 3});  // one body for the ball and its child collider
        ball->addComponent<Rigidbody2D>().gravityScale = 0;
        ball->addComponent<CircleCollider2D>(0.3f);
        // Local (0.4, 0) puts the spike at world (0.4, 3), inside the zone. It has no Rigidbody2D
        // of its own, so its collider joins the ball's body and adds nothing to the count.
        place(s, "spike", {0.4f, 0}, 0, ball).addComponent<BoxCollider2D>(Vec2{0.2f, 0.1f});
        // The box ends at x = -2.7 and the zone begins at -2, so the arrow does not show up in the
        // zone's events.
        arrow(s, "arrow", {-3, 3});  // one body
    };
    w.build(builder);
    w.frames(2);
    EXPECT_EQ(w.physics.bodyCount(), 4);
    // Each collider of the body enters on its own; the child's object is the one named.
    EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter spike", "enter ball"}));

    // The copy brings its own spike along, yet the two colliders share one body, so the count
    // rises by one and not by two.
    GameObject& copy = w.engine.scene().instantiate(*ball);
    w.frames(1);
    EXPECT_EQ(w.physics.bodyCount(), 5) << "a copy gets its own body";
    w.engine.scene().destroy(copy);
    w.engine.scene().destroy(*ball);  // inside the trigger: its pair goes with it
    // The count is read after a frame, which carries out the removals asked for above: 5 - 2 = 3,
    // namely the ground, the zone and the arrow.
    w.frames(1);
    EXPECT_EQ(w.physics.bodyCount(), 3);
    w.frames(2);
    EXPECT_EQ(w.engine.scene().find("ball"), nullptr);

    // This load is complete when the call returns, so the count is right without a frame in
    // between.
    ASSERT_TRUE(w.engine.loadSceneNow("T"));
    EXPECT_EQ(w.physics.bodyCount(), 4) << "the old scene's bodies are gone, the new scene's are in";
    // Here the count is read only after a frame has run, unlike for loadSceneNow() above.
    w.engine.loadScene("T");
    w.frames(1);
    EXPECT_EQ(w.physics.bodyCount(), 4);
}

// Covers the order that PhysicsScene cannot produce, since its world outlives its engine. The
// world sits on the heap so that it can be freed while the engine and its scene are still there.
TEST(PhysicsWorld, TheWorldMayGoBeforeOrAfterTheScenesComponents) {
    // The engine frees its scene after the world here; the colliders must not reach back.
    Log::setConsole(false);
    auto world = std::make_unique<PhysicsWorld>();
    Engine engine;
    engine.addSystem(world.get());
    engine.scenes().add("T", [](Scene& s) {
        wall(s, "ground", {0, 0}, {10, 1});
        arrow(s, "arrow", {0, 0});
    });
    engine.loadSceneNow("T");
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(world->bodyCount(), 2);
    world.reset();
    // The engine still lists the freed world, so no frame may run: the removal is carried out by hand.
    engine.scene().destroy(*engine.scene().find("arrow"));
    // Carries out the destroy() above, which a frame would otherwise do. The ground is left for
    // the engine to free at the end of the test.
    engine.scene().flushRemovals();
    Log::setConsole(true);
}

// Along y = 0 the ray from the left meets the zone at x 1 to 2, the block at 2.5 to 3.5 and the
// ball at 5.5 to 6.5. The zone is a trigger, so it counts only when asked for.
TEST(PhysicsWorld, RaycastFindsTheNearestColliderAndOverlapPointTheOneContainingIt) {
    PhysicsScene w;
    w.build([](Scene& s) {
        wall(s, "block", {3, 0}, {1, 2});  // left face at 2.5
        wall(s, "zone", {1.5f, 0}, {1, 2}).getComponent<BoxCollider2D>()->isTrigger = true;
        place(s, "ball", {6, 0}).addComponent<CircleCollider2D>(0.5f);
    });
    struct Case {
        const char* label;
        Vec2 from, to;
        const char* ignore;
        bool hitTriggers;
        const char* expected;  // null: no hit
        Vec2 point, normal;
    };
    // The ray that is too short ends at x = 2: it crosses the zone, which is not asked for, and
    // stops 0.5 before the block. The one without length lies on the zone's corner with triggers
    // asked for, and still must give no hit. The normals point back towards the start of the ray,
    // so they flip when it comes from the other side.
    const Case cases[] = {
        {"nearest solid", {0, 0}, {10, 0}, nullptr, false, "block", {2.5f, 0}, {-1, 0}},
        {"triggers when asked", {0, 0}, {10, 0}, nullptr, true, "zone", {1, 0}, {-1, 0}},
        {"ignored object skipped", {0, 0}, {10, 0}, "block", false, "ball", {5.5f, 0}, {-1, 0}},
        {"the other way", {10, 0}, {0, 0}, nullptr, false, "ball", {6.5f, 0}, {1, 0}},
        {"a miss", {0, 5}, {10, 5}, nullptr, false, nullptr, {}, {}},
        {"too short to reach", {0, 0}, {2, 0}, nullptr, false, nullptr, {}, {}},
        {"no length", {1, 1}, {1, 1}, nullptr, true, nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A null ignore means that no object is skipped.
        const GameObject* ignore = c.ignore ? w.engine.scene().find(c.ignore) : nullptr;
        auto hit = w.physics.raycast(c.from, c.to, ignore, c.hitTriggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_EQ(&hit->collider->gameObject(), hit->object);
        EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
        EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
    }
    Scene& s = w.engine.scene();
    EXPECT_EQ(w.physics.overlapPoint({3, 0.9f}), s.find("block"));
    EXPECT_EQ(w.physics.overlapPoint({1.5f, 0}), nullptr);
    EXPECT_EQ(w.physics.overlapPoint({1.5f, 0}, true), s.find("zone"));
    // The distance from the centre is sqrt(0.3² + 0.3²) = 0.42, less than the radius of 0.5; for
    // the next point it is 0.57.
    EXPECT_EQ(w.physics.overlapPoint({6.3f, 0.3f}), s.find("ball"));
    EXPECT_EQ(w.physics.overlapPoint({6.4f, 0.4f}), nullptr) << "outside the circle, inside its box";
}

// Places a child collider under a parent with the case's position, turn and scale, then finds its
// left side with a horizontal ray. It does so right after loading, right after moving the parent,
// and again after two frames.
TEST(PhysicsWorld, CollidersFollowTheirObjectsPositionRotationAndScale) {
    struct Case {
        const char* label;
        Vec2 parentPos;
        float parentDegrees;
        Vec2 parentScale;
        Vec2 childPos;  // local to the parent
        bool circle;
        Vec2 offset;
        float rayY;
        float expectedX;  // where a ray from the left along y = rayY meets it
    };
    // The expected x is the centre less half the scaled width. Stretched: 3 - 0.5 * 2 = 2.
    // Flipped: the offset 0.5 turns into -0.5, so 2.5 - 0.5 = 2, where an unflipped offset would
    // give 3. Turned by 90 degrees: local (1, 0) becomes world (2, 1), so the ray runs at y = 1
    // and meets 2 - 0.5 = 1.5. Circle: the radius is 0.5 * 3 = 1.5, so 5 - 1.5 = 3.5.
    const Case cases[] = {
        {"stretched box", {3, 0}, 0, {2, 1}, {0, 0}, false, {0, 0}, 0, 2.0f},
        {"flipped box with an offset", {3, 0}, 0, {-1, 1}, {0, 0}, false, {0.5f, 0}, 0, 2.0f},
        {"child of a turned parent", {2, 0}, 90, {1, 1}, {1, 0}, false, {0, 0}, 1, 1.5f},
        {"circle under a non-uniform scale takes the larger part", {5, 0}, 0, {1, 3}, {0, 0}, true, {0, 0}, 0, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene w;
        GameObject* parent = nullptr;
        w.build([&](Scene& s) {
            parent = &place(s, "parent", c.parentPos, c.parentDegrees);
            parent->transform().setLocalScale({c.parentScale.x, c.parentScale.y, 1});
            GameObject& child = place(s, "child", c.childPos, 0, parent);
            Collider2D* col = nullptr;
            if (c.circle) col = &child.addComponent<CircleCollider2D>(0.5f);
            else col = &child.addComponent<BoxCollider2D>(Vec2{1, 1});
            col->offset = c.offset;
        });
        auto hit = w.physics.raycast({-10, c.rayY}, {20, c.rayY});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.x, c.expectedX, 1e-4f);
        // Moving the parent moves the collider, seen at once by a query.
        parent->transform().setPosition(parent->transform().position() + Vec3{4, 0, 0});
        hit = w.physics.raycast({-10, c.rayY}, {20, c.rayY});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.x, c.expectedX + 4, 1e-4f);
        // Running frames shows that a step does not put the collider or its object back to where
        // they were loaded.
        w.frames(2);
        hit = w.physics.raycast({-10, c.rayY}, {20, c.rayY});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.x, c.expectedX + 4, 1e-4f) << "a static collider stays where its object is";
    }
}

// A shape is judged by two signs that must agree: whether a point inside it is found, and whether
// the log names it as unusable.
TEST(PhysicsWorld, AnUnusableShapeCollidesWithNothingAndSaysSo) {
    struct Case {
        const char* label;
        std::vector<Vec2> points;
        bool usable;
    };
    // The triangle is wound counter-clockwise and the square clockwise, so both directions have to
    // be accepted. The nine points form a convex ring, so it is their number and not their outline
    // that makes them unusable.
    const Case cases[] = {
        {"triangle", {{-1, -1}, {1, -1}, {0, 1}}, true},
        {"square wound clockwise", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, true},
        {"not convex", {{-1, -1}, {1, -1}, {0, -0.5f}, {1, 1}, {-1, 1}}, false},
        {"nine points", {{1, 0}, {0.77f, 0.64f}, {0.17f, 0.98f}, {-0.5f, 0.87f}, {-0.94f, 0.34f}, {-0.94f, -0.34f},
                         {-0.5f, -0.87f}, {0.17f, -0.98f}, {0.77f, -0.64f}}, false},
        {"all in a line", {{-1, 0}, {0, 0}, {1, 0}}, false},
        {"two points", {{-1, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The capture starts before the scene is built, so a message logged while loading is
        // caught as well as one from the frame.
        LogCapture log;
        PhysicsScene w;
        w.build([&](Scene& s) { place(s, "shape", {0, 0}).addComponent<PolygonCollider2D>(c.points); });
        w.frames(1);
        // The probe (0, -0.2) lies inside the outline that is not convex too, just above its notch
        // at (0, -0.5). Finding nothing there means the shape was refused, not that the point
        // missed it.
        EXPECT_EQ(w.physics.overlapPoint({0, -0.2f}) != nullptr, c.usable);
        EXPECT_EQ(log.contains("has no usable shape"), !c.usable);
    }
    LogCapture log;
    PhysicsScene w;
    // A box of zero height is refused as well. No frame runs here, so loading or the query has to
    // be enough to bring out the message.
    w.build([&](Scene& s) { place(s, "flat", {0, 0}).addComponent<BoxCollider2D>(Vec2{1, 0}); });
    EXPECT_EQ(w.physics.overlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(log.contains("BoxCollider2D on \"flat\" has no usable shape"));
}

// Moves a falling body by its transform and checks that the simulation goes on from the new place
// and does not write the old one back over it.
TEST(PhysicsWorld, GameCodeMovingASimulatedBodyPutsItThere) {
    PhysicsScene w;
    GameObject* drop = nullptr;
    w.build([&](Scene& s) {
        drop = &place(s, "drop", {0, 0});
        drop->addComponent<Rigidbody2D>();
        drop->addComponent<CircleCollider2D>(0.1f);
    });
    w.frames(30);
    // Half a second of falling covers about 9.81 * 0.5² / 2 = 1.2 units and gives a speed of about
    // 4.9. In the one frame after the move the ball sinks by less than 0.1, so it stays well above
    // 19.
    const float fallen = drop->transform().position().y;
    EXPECT_LT(fallen, -1.0f);
    moveTo(*drop, {7, 20});
    w.frames(1);
    EXPECT_NEAR(drop->transform().position().x, 7, 1e-4f);
    EXPECT_LT(drop->transform().position().y, 20.0f);
    EXPECT_GT(drop->transform().position().y, 19.0f) << "keeps falling from where it was put";
    // A body whose speed was reset by the move would have reached only about -0.16 after one
    // frame.
    EXPECT_LT(drop->getComponent<Rigidbody2D>()->velocity().y, -4.0f) << "with the speed it had";
}

// Takes one collider through a series of changes and asks after each of them which body it is
// attached to.
TEST(PhysicsWorld, AColliderBelongsToTheNearestBodyAboveItAsParentsAndBodiesChange) {
    PhysicsScene w;
    GameObject *first = nullptr, *second = nullptr, *part = nullptr;
    w.build([&](Scene& s) {
        first = &place(s, "first", {-3, 5});
        first->addComponent<Rigidbody2D>().gravityScale = 0;
        // Starts without a body, so moving the part under it must leave the collider with none,
        // and not with the body of its former parent.
        second = &place(s, "second", {3, 5});
        part = &place(s, "part", {0, 0}, 0, first);
        part->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    });
    auto* collider = part->getComponent<BoxCollider2D>();
    // The steps build on each other and must stay in this order. Each makes one change and returns
    // the body expected from it, null for none. In the last step both the part and its parent have
    // a body, and the part's own is the nearer one.
    const std::vector<std::pair<const char*, std::function<Rigidbody2D*()>>> steps = {
        {"under its first body", [&] { return first->getComponent<Rigidbody2D>(); }},
        {"shown again after hiding",
         [&] {
             part->setActive(false);
             w.frames(1);
             part->setActive(true);
             return first->getComponent<Rigidbody2D>();
         }},
        {"moved under an object with no body",
         [&] {
             part->transform().setParent(&second->transform(), false);
             return static_cast<Rigidbody2D*>(nullptr);
         }},
        {"that object given a body", [&] { return &second->addComponent<Rigidbody2D>(); }},
        {"its own body added", [&] { return &part->addComponent<Rigidbody2D>(); }},
    };
    for (auto& [name, change] : steps) {
        Rigidbody2D* expected = change();
        // The attachment is read after a frame, so this does not promise that it is up to date
        // straight after the change.
        w.frames(1);
        EXPECT_EQ(collider->attachedRigidbody(), expected) << name;
    }
}

// Bodies and colliders made while the game runs: in an update(), copied from a template, or added
// to an object that has been in the scene all along. Each is in the world for the queries at once
// and collides from the next step; one removed before a step never reports anything.
TEST(PhysicsWorld, WhatIsAddedWhileTheGameRunsCollidesFromTheNextStepAndWhatIsRemovedNever) {
    // On frame 3 it drops a ball made on the spot and a copy of the hidden template, gives the
    // old post a collider and looks along the ground through where the post stands.
    class Spawner : public Component {
        TVM_COMPONENT(Spawner)
    public:
        GameObject* templateBall = nullptr;
        GameObject* post = nullptr;
        GameObject *made = nullptr, *copy = nullptr;
        GameObject* seenAtOnce = nullptr;
        void update() override {
            // Lets the work happen once, in the frame that the test runs on its own after the
            // first two.
            if (engine().frameCount() != 3) return;
            made = &place(scene(), "made", {-2, 3});
            made->addComponent<Rigidbody2D>();
            made->addComponent<CircleCollider2D>(0.25f);
            copy = &scene().instantiate(*templateBall);
            copy->transform().setPosition({2, 3, 0});
            // The template is hidden, so its copy has to be shown before it can fall and collide.
            copy->setActive(true);
            post->addComponent<BoxCollider2D>(Vec2{0.2f, 2});
            // At y = 1.5 the ray passes below both balls, whose lowest points are at 2.75, and
            // above the ground. The post, which covers y from 0.5 to 2.5, is the only thing in its
            // way.
            const auto hit = engine().system<PhysicsWorld>()->raycast({-4, 1.5f}, {4, 1.5f});
            seenAtOnce = hit ? hit->object : nullptr;
        }
    };
    PhysicsScene w;
    Spawner* spawner = nullptr;
    GameObject* ground = nullptr;
    GameObject* post = nullptr;
    w.build([&](Scene& s) {
        ground = &wall(s, "ground", {0, 0}, {10, 1});
        post = &place(s, "post", {0, 1.5f});
        GameObject& ball = place(s, "ball", {0, 3});
        ball.addComponent<Rigidbody2D>();
        ball.addComponent<CircleCollider2D>(0.25f);
        ball.setActive(false);
        // Made with createObject() and not place(), so it has no Recorder and rec() must not be
        // used on it.
        spawner = &s.createObject("spawner").addComponent<Spawner>();
        spawner->templateBall = &ball;
        spawner->post = post;
    });
    w.frames(2);
    // The post has no collider yet and adds no body, while the hidden ball keeps its own in the
    // count.
    EXPECT_EQ(w.physics.bodyCount(), 2) << "the ground and the hidden template's body";
    w.frames(1);
    EXPECT_EQ(spawner->seenAtOnce, post) << "a collider added in update() is seen by a query at once";
    // The two from before plus the made ball, the copy and the post.
    EXPECT_EQ(w.physics.bodyCount(), 5);
    // The fall from 3 to 0.75 takes about 41 frames, so both balls are at rest by then.
    w.frames(120);
    ASSERT_NE(spawner->made, nullptr);
    for (GameObject* ball : {spawner->made, spawner->copy}) {
        SCOPED_TRACE(ball->name());
        EXPECT_EQ(rec(*ball).events, (std::vector<std::string>{"hit ground"}));
        EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.02f);
    }

    // An arrow flown across the post and removed in the same frame: gone before the step that
    // would have swept its path, it reports nothing and nothing reports it.
    class FlyAndGo : public Component {
        TVM_COMPONENT(FlyAndGo)
    public:
        void update() override {
            // The jump from x = -3 to 3 at y = 1.5 leads straight through the post at x = 0 and
            // passes above the resting balls, whose tops are at 1.0.
            transform().setPosition({3, 1.5f, 0});
            scene().destroy(gameObject());
        }
    };
    GameObject& a = arrow(w.engine.scene(), "arrow", {-3, 1.5f});
    w.frames(1);  // its path starts here
    // A copy of the list, not a reference, so events added later would show up as a difference.
    const auto postEvents = rec(*post).events;
    a.addComponent<FlyAndGo>();
    w.frames(3);
    // The object behind the reference a is gone by now, so it is looked up by name and the
    // reference is not used again.
    EXPECT_EQ(w.engine.scene().find("arrow"), nullptr);
    EXPECT_EQ(rec(*post).events, postEvents);
}

// A body moved by position standing in a trigger, then simulated where it stands (no gravity, so
// it stays), then moved by position again: each switch ends its touch, and the zone is entered
// again in the new mode although nothing moved.
TEST(PhysicsWorld, ABodySwitchedBetweenMovedByPositionAndSimulatedTouchesAsItIsNow) {
    PhysicsScene w;
    GameObject* crate = nullptr;
    GameObject* zone = nullptr;
    w.build([&](Scene& s) {
        zone = &wall(s, "zone", {0, 0}, {4, 4});
        zone->getComponent<BoxCollider2D>()->isTrigger = true;
        // The crate covers y from 0.25 to 0.75, well inside a zone that reaches from -2 to 2, so
        // the switches are the only cause of new events.
        crate = &place(s, "crate", {0, 0.5f});
        auto& body = crate->addComponent<Rigidbody2D>();
        body.movedByPosition = true;
        body.gravityScale = 0;
        crate->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    });
    w.frames(5);
    EXPECT_EQ(rec(*crate).events, (std::vector<std::string>{"enter zone"}));
    // The flag is a plain field, so the switch is noticed during the frames that follow and not by
    // the assignment.
    crate->getComponent<Rigidbody2D>()->movedByPosition = false;
    w.frames(5);
    EXPECT_EQ(rec(*crate).events, (std::vector<std::string>{"enter zone", "exit zone", "enter zone"}));
    crate->getComponent<Rigidbody2D>()->movedByPosition = true;
    w.frames(5);
    EXPECT_EQ(rec(*crate).events,
              (std::vector<std::string>{"enter zone", "exit zone", "enter zone", "exit zone", "enter zone"}));
    // An exact comparison: neither the simulated frames nor the switches may shift the crate at
    // all.
    EXPECT_EQ(crate->transform().position().xy(), (Vec2{0, 0.5f}));
}
