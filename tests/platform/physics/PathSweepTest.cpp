// Bodies moved by setting their position (arrows): everything on the path since the last step is
// reported, nearest first, at the point on the collider's surface, however far the jump.

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsTestScene.h"

using namespace tvm;
using namespace tvm::test;

namespace {

enum class Target { Box, Circle, Triangle };

struct TunnelCase {
    const char* label;
    Target target;
    Vec2 targetPos;
    Vec2 targetSize;  // box size, or circle radius in x
    float targetDegrees;
    Vec2 from, to;
    float arrowDegrees;
    double dt;
    Vec2 expectedPoint;
    float toleranceY;  // the arrow's flat tip meets a flat face along a segment
};

}  // namespace

TEST(PathSweep, AJumpThroughAThinColliderIsReportedAtItsNearSurface) {
    const TunnelCase cases[] = {
        {"thin wall, 20 units in one frame", Target::Box, {0, 0}, {0.05f, 4}, 0, {-10, 0}, {10, 0}, 0, 1.0 / 60,
         {-0.025f, 0}, 0.026f},
        {"thin wall, 1000 units in a long frame", Target::Box, {0, 0}, {0.05f, 4}, 0, {-500, 0.3f}, {500, 0.3f}, 0, 0.1,
         {-0.025f, 0.3f}, 0.026f},
        {"wall turned 45 degrees: the upper tip corner meets it", Target::Box, {0, 0}, {0.05f, 4}, 45, {-10, 0}, {10, 0},
         0, 1.0 / 60, {-0.0603553f, 0.025f}, 0.002f},
        {"diagonal flight of a turned arrow", Target::Box, {0, 0}, {0.05f, 10}, 0, {-5, -5}, {5, 5}, 45, 1.0 / 60,
         {-0.025f, -0.0603553f}, 0.002f},
        {"circle: its nearest point", Target::Circle, {5, 0}, {0.5f, 0}, 0, {0, 0}, {20, 0}, 0, 1.0 / 60, {4.5f, 0},
         0.002f},
        {"triangle pointing at the arrow: its corner", Target::Triangle, {3, 0}, {}, 0, {0, 0}, {9, 0}, 0, 1.0 / 60,
         {2, 0}, 0.002f},
        {"flight to the left meets the right face", Target::Box, {0, 0}, {0.05f, 4}, 0, {10, 0.5f}, {-10, 0.5f}, 180,
         1.0 / 60, {0.025f, 0.5f}, 0.026f},
    };
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene w;
        w.dt = c.dt;
        GameObject* target = nullptr;
        GameObject* a = nullptr;
        w.build([&](Scene& s) {
            target = &place(s, "target", c.targetPos, c.targetDegrees);
            switch (c.target) {
                case Target::Box: target->addComponent<BoxCollider2D>(c.targetSize); break;
                case Target::Circle: target->addComponent<CircleCollider2D>(c.targetSize.x); break;
                case Target::Triangle:
                    target->addComponent<PolygonCollider2D>(std::vector<Vec2>{{-1, 0}, {1, -1}, {1, 1}});
                    break;
            }
            a = &arrow(s, "arrow", c.from, c.arrowDegrees);
        });
        w.frames(1);
        ASSERT_TRUE(rec(*a).hits.empty());
        moveTo(*a, c.to);
        w.frames(1);
        ASSERT_EQ(rec(*a).hits.size(), 1u);
        const Collision& hit = rec(*a).hits[0];
        EXPECT_EQ(hit.other, target);
        EXPECT_TRUE(hit.hasPoint);
        EXPECT_NEAR(hit.point.x, c.expectedPoint.x, 0.002f);
        EXPECT_NEAR(hit.point.y, c.expectedPoint.y, c.toleranceY);
        ASSERT_EQ(rec(*target).hits.size(), 1u);
        EXPECT_EQ(rec(*target).hits[0].other, a);
        // Nothing pushed the arrow: it is where the game put it.
        EXPECT_EQ(a->transform().position().xy(), c.to);
    }
}

TEST(PathSweep, EveryColliderOnThePathArrivesNearestFirstWithItsTag) {
    struct Case {
        const char* label;
        Vec2 from, to;
        float degrees;
        std::vector<std::string> expected;
        std::vector<float> hitX;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {"left to right", {0, 0}, {10, 0}, 0,
         {"hit w2", "enter zone", "hit w5", "hit ball", "hit w8", "exit zone"},
         {1.975f, 4.975f, 6.0f, 7.975f},
         {"wood", "wood", "devil", "stone"}},
        {"right to left", {10, 0}, {0, 0}, 180,
         {"hit w8", "hit ball", "hit w5", "enter zone", "hit w2", "exit zone"},
         {8.025f, 7.0f, 5.025f, 2.025f},
         {"stone", "devil", "wood", "wood"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene w;
        GameObject* a = nullptr;
        GameObject* zone = nullptr;
        w.build([&](Scene& s) {
            // Made out of order, so that order of creation cannot pass for order on the path.
            wall(s, "w8", {8, 0}, {0.05f, 2}).setTag("stone");
            wall(s, "w2", {2, 0}, {0.05f, 2}).setTag("wood");
            zone = &wall(s, "zone", {3.5f, 0}, {1, 2});
            zone->getComponent<BoxCollider2D>()->isTrigger = true;
            GameObject& ball = place(s, "ball", {6.5f, 0});
            ball.addComponent<CircleCollider2D>(0.5f);
            ball.setTag("devil");
            wall(s, "w5", {5, 0}, {0.05f, 2}).setTag("wood");
            a = &arrow(s, "arrow", c.from, c.degrees);
        });
        w.frames(1);
        moveTo(*a, c.to);
        w.frames(1);
        EXPECT_EQ(rec(*a).events, c.expected);
        ASSERT_EQ(rec(*a).hits.size(), c.hitX.size());
        std::vector<std::string> tags;
        for (std::size_t i = 0; i < c.hitX.size(); ++i) {
            EXPECT_NEAR(rec(*a).hits[i].point.x, c.hitX[i], 0.002f) << i;
            tags.push_back(rec(*a).hits[i].other->tag());
        }
        EXPECT_EQ(tags, c.tags);
        // The trigger hears of the arrow too, and blocked nothing.
        EXPECT_EQ(rec(*zone).events, (std::vector<std::string>{"enter arrow", "exit arrow"}));
        EXPECT_EQ(zone->getComponent<BoxCollider2D>()->tag(), "Untagged");
    }
}

TEST(PathSweep, ACollidersTouchIsReportedOnceUntilTheMoverLeavesIt) {
    PhysicsScene w;
    GameObject* a = nullptr;
    GameObject* block = nullptr;
    GameObject* zone = nullptr;
    w.build([&](Scene& s) {
        block = &wall(s, "block", {0, 0}, {2, 2});  // x from -1 to 1
        zone = &wall(s, "zone", {0, 5}, {2, 2});
        zone->getComponent<BoxCollider2D>()->isTrigger = true;
        a = &arrow(s, "arrow", {-5, 0});
    });
    struct Step {
        Vec2 pos;
        std::vector<std::string> newEvents;
    };
    const Step steps[] = {
        {{-5, 0}, {}},
        {{-1.3f, 0}, {"hit block"}},  // the tip stops on the face
        {{-1.3f, 0}, {}},             // resting there is not a new touch
        {{-0.5f, 0}, {}},
        {{0.5f, 0}, {}},
        {{5, 0}, {}},  // out the far side
        {{-5, 0}, {"hit block"}},  // back through it: a new touch
        {{-5, 0}, {}},
        {{0, 5}, {"enter zone"}},  // a jump into a trigger
        {{0.2f, 5}, {}},
        {{0, 9}, {"exit zone"}},
    };
    std::size_t seen = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        moveTo(*a, steps[i].pos);
        w.frames(1);
        const auto& ev = rec(*a).events;
        EXPECT_EQ(std::vector<std::string>(ev.begin() + long(seen), ev.end()), steps[i].newEvents) << "step " << i;
        seen = ev.size();
    }
    EXPECT_EQ(rec(*block).hits.size(), 2u);
}

TEST(PathSweep, TheArchersOwnCollidersAndTheArrowsOwnTreeAreNeverReported) {
    struct Case {
        bool ignoreArcher;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"hit wall"}},
        // Without the list: the archer it starts inside, then the bow and the wall on the way.
        {false, {"hit archer", "hit bow", "hit wall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignoreArcher ? "archer ignored" : "archer not ignored");
        PhysicsScene w;
        GameObject* a = nullptr;
        w.build([&](Scene& s) {
            GameObject& archer = wall(s, "archer", {0, 0}, {1, 2});
            place(s, "bow", {0.6f, 0}, 0, &archer).addComponent<CircleCollider2D>(0.2f);
            wall(s, "wall", {5, 0}, {0.05f, 2});
            a = &arrow(s, "arrow", {0, 0});
            // The tip is a child of the arrow, part of its body, reaching 0.45 ahead of its centre.
            place(s, "tip", {0.4f, 0}, 0, a).addComponent<CircleCollider2D>(0.05f);
            if (c.ignoreArcher) a->getComponent<Rigidbody2D>()->ignoredObjects.push_back(&archer);
        });
        w.frames(1);
        moveTo(*a, {10, 0});
        w.frames(1);
        EXPECT_EQ(rec(*a).events, c.expected);
        ASSERT_FALSE(rec(*a).hits.empty());
        // The tip met the wall first: the point is on the wall's face in line with the tip.
        EXPECT_NEAR(rec(*a).hits.back().point.x, 4.975f, 0.002f);
        EXPECT_NEAR(rec(*a).hits.back().point.y, 0, 0.002f);
    }
}

TEST(PathSweep, APathStartsAfreshWhereTheBodyAppearsOrIsPutBack) {
    enum class Action { ShowAgainFarAway, ResetPath, PlainJump, CreatedInside };
    struct Case {
        const char* label;
        Action action;
        std::size_t expectedHits;
    };
    const Case cases[] = {
        {"hidden, moved past the wall, shown: no sweep from the old place", Action::ShowAgainFarAway, 0},
        {"moved past the wall with resetPath: no sweep", Action::ResetPath, 0},
        {"moved past the wall: the flight crosses it", Action::PlainJump, 1},
        {"created inside the wall: what it stands in is touched", Action::CreatedInside, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PhysicsScene w;
        GameObject* a = nullptr;
        w.build([&](Scene& s) {
            wall(s, "wall", {0, 0}, {0.5f, 4});
            if (c.action != Action::CreatedInside) a = &arrow(s, "arrow", {-5, 0});
        });
        w.frames(2);
        switch (c.action) {
            case Action::ShowAgainFarAway:
                a->setActive(false);
                w.frames(1);
                moveTo(*a, {5, 0});
                a->setActive(true);
                break;
            case Action::ResetPath:
                moveTo(*a, {5, 0});
                a->getComponent<Rigidbody2D>()->resetPath();
                break;
            case Action::PlainJump: moveTo(*a, {5, 0}); break;
            case Action::CreatedInside: a = &arrow(w.engine.scene(), "arrow", {0, 0}); break;
        }
        w.frames(1);
        moveTo(*a, a->transform().position().xy() + Vec2{0, 0.5f});
        w.frames(2);
        EXPECT_EQ(rec(*a).hits.size(), c.expectedHits);
    }
}

TEST(PathSweep, ABodyMovedByPositionIsNeverPushedButReportsWhatFallsOnIt) {
    PhysicsScene w;
    GameObject* board = nullptr;
    GameObject* stone = nullptr;
    w.build([&](Scene& s) {
        board = &place(s, "board", {0, 0});
        board->addComponent<Rigidbody2D>().movedByPosition = true;
        board->addComponent<BoxCollider2D>(Vec2{4, 0.2f});
        stone = &place(s, "stone", {0, 2});
        stone->addComponent<Rigidbody2D>();
        stone->addComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    });
    w.frames(120);
    EXPECT_EQ(board->transform().position().xy(), (Vec2{0, 0}));
    EXPECT_EQ(board->transform().rotation(), 0.0f);
    EXPECT_EQ(rec(*board).events, (std::vector<std::string>{"hit stone"}));
    EXPECT_EQ(rec(*stone).events, (std::vector<std::string>{"hit board"}));
    EXPECT_LT(stone->transform().position().y, -5.0f) << "the stone fell through: nothing was pushed";
}

TEST(PathSweep, AContactFoundInThePhysicsStepIsSeenByUpdateInTheSameFrame) {
    // Flies 2 units a frame in update(), and notes in update() the frames it was told of a hit.
    class Flier : public Component {
        TVM_COMPONENT(Flier)
    public:
        bool isCollide = false;
        std::vector<long> seenInFrames;
        void onCollisionEnter(const Collision&) override { isCollide = true; }
        void update() override {
            if (isCollide) seenInFrames.push_back(engine().frameCount());
            isCollide = false;
            transform().setPosition(transform().position() + Vec3{2, 0, 0});
        }
    };
    PhysicsScene w;
    Flier* flier = nullptr;
    w.build([&](Scene& s) {
        wall(s, "wall", {5, 0}, {0.05f, 2});
        flier = &arrow(s, "arrow", {0, 0}).addComponent<Flier>();
    });
    // Frame 1 starts the path at 0; frame 4's step sweeps 4 -> 6 across the wall at 5.
    w.frames(6);
    EXPECT_EQ(flier->seenInFrames, (std::vector<long>{4}));
}

// Two bodies moved by position: a slow one made first and a fast blade made later, which jumps
// right across it in one step. Whichever sweeps first, the crossing is found once, and left once.
TEST(PathSweep, TwoMovedBodiesMeetAlongBothPathsOnce) {
    for (bool triggerBlade : {true, false}) {
        SCOPED_TRACE(triggerBlade ? "trigger blade" : "solid blade");
        PhysicsScene w;
        GameObject* slow = nullptr;
        GameObject* blade = nullptr;
        w.build([&](Scene& s) {
            slow = &place(s, "slow", {0, 0});
            slow->addComponent<Rigidbody2D>().movedByPosition = true;
            slow->addComponent<BoxCollider2D>(Vec2{1, 1});
            blade = &place(s, "blade", {-3, 0});
            blade->addComponent<Rigidbody2D>().movedByPosition = true;
            blade->addComponent<BoxCollider2D>(Vec2{0.2f, 3}).isTrigger = triggerBlade;
        });
        w.frames(1);
        moveTo(*slow, {0, 0.05f});
        moveTo(*blade, {3, 0});  // clear of it at both ends
        w.frames(1);
        const std::vector<std::string> met{triggerBlade ? "enter blade" : "hit blade"};
        EXPECT_EQ(rec(*slow).events, met);
        w.frames(2);
        const std::vector<std::string> left =
            triggerBlade ? std::vector<std::string>{"enter blade", "exit blade"} : met;
        EXPECT_EQ(rec(*slow).events, left) << "reported once, and left in the next step";
    }
}
