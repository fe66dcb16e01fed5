// The devils: launches, the unlocked devils, the rise, kills by tag, and the arrow passing through.

#include <algorithm>
#include <set>

#include "archery/DevilTable.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_generate.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

using ArcheryDevils = ArcheryFixture;

// The devil just launched this frame still stands where the launcher put it.
std::vector<GameObject*> justLaunched(ArcheryFixture& f) {
    std::vector<GameObject*> out;
    // The exact float comparison is enough: the launcher sets this very height and the first step
    // of the rise changes it, so a devil is not reported again once it has moved.
    for (GameObject* d : f.devilsInPlay())
        if (d->transform().position().y == Devils_generate::kStartY) out.push_back(d);
    return out;
}

// Skips the five letters of "devil"; stoi stops at the space, so "devil13 (copy)" gives 13. A name
// without a digit at that place would throw.
int numberOf(const GameObject& copy) { return std::stoi(copy.name().substr(5)); }

TEST_F(ArcheryDevils, EachTemplateIsWorthItsEntryOfTheDevilTable) {
    load();
    for (int i = 0; i < DevilTable::kDevils; ++i) {
        GameObject* d = find("devil" + std::to_string(i + 1));
        ASSERT_NE(d, nullptr) << i;
        EXPECT_EQ(d->tag(), "Devil");
        // Devil numbers start at 1 and table entries at 0, so devil1 is worth entry 0.
        EXPECT_EQ(d->getComponent<Devil_fly>()->devilPoint, DevilTable::devilPoint[std::size_t(i)]) << i;
    }
}

// Every devil can be hit: its outline makes a real shape, it covers the middle of the figure,
// and a point of the figure's body is found in the physics world where the devil stands.
TEST_F(ArcheryDevils, EveryDevilHasAColliderAroundItsFigure) {
    load();
    // A launched devil could otherwise drift into the points probed below.
    launcher().setEnabled(false);
    for (int n = 1; n <= DevilTable::kDevils; ++n) {
        SCOPED_TRACE(n);
        auto* outline = find("devil" + std::to_string(n))->getComponent<PolygonCollider2D>();
        ASSERT_NE(outline, nullptr);
        Collider2D::Shape shape;
        ASSERT_TRUE(outline->localShape(shape));
        EXPECT_GE(shape.count, 3);
        GameObject& d = devilAt(n, 3.0f + float(n % 3), -1.0f);
        // A frame of zero length brings the new collider into the physics world without moving the
        // devil off the probed point.
        frame(0);
        EXPECT_EQ(physics.overlapPoint({3.0f + float(n % 3), -1.0f}), &d) << "the figure's middle is inside";
        EXPECT_EQ(physics.overlapPoint({3.0f + float(n % 3), 0.5f}), nullptr) << "nothing far above the head";
        engine.scene().destroy(d);
        // Completes the removal. Devils n and n + 3 stand at the same x, so one left behind could
        // be found in place of a later one.
        frame(0);
    }
}

TEST_F(ArcheryDevils, ADevilRisesEveryOnePointThreeSecondsOfPlayAndPausesDoNotPileUp) {
    load();
    std::vector<double> launches;
    // Notes the engine time of each frame that shows a fresh launch. Launches are seen at frame
    // steps, so a measured gap may be off by one frame, kDt.
    auto watch = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            if (!justLaunched(*this).empty()) launches.push_back(engine.time());
        }
    };
    watch(200);
    ASSERT_GE(launches.size(), 2u);
    for (std::size_t i = 1; i < launches.size(); ++i) EXPECT_NEAR(launches[i] - launches[i - 1], 1.3, kDt + 1e-9);
    const double lastBeforePause = launches.back();
    const double playedSinceLaunch = engine.time() - lastBeforePause;
    pause().pauseButtonPressed();
    const std::size_t count = launches.size();
    watch(600);
    EXPECT_EQ(launches.size(), count) << "nothing rises while paused";
    // Engine time runs on during the pause, so the pause is what remains once the play since the
    // last launch is taken off. For a launch at 2.6, a pause at 3.3 and a resume at 13.3 that is
    // 13.3 - 2.6 - 0.7 = 10. The next launch is then due at 13.9, as 13.9 - 2.6 - 10 = 1.3.
    const double pausedFor = engine.time() - lastBeforePause - playedSinceLaunch;
    pause().resumeButtonPressed();
    watch(90);
    ASSERT_EQ(launches.size(), count + 1) << "one launch after the pause, not a burst";
    EXPECT_NEAR(launches.back() - lastBeforePause - pausedFor, 1.3, kDt + 1e-9);
}

TEST_F(ArcheryDevils, OnlyUnlockedDevilsRise) {
    struct Case {
        int freeDevil, highest;
    };
    // A damaged store is held to the devils that exist.
    for (Case c : {Case{19, 20}, Case{34, 35}, Case{99, 35}, Case{-3, 1}}) {
        SCOPED_TRACE(c.freeDevil);
        // The stored value is one less than the highest devil that may rise, and the result is
        // held to 1 to 35: 19 gives 20, 99 gives 35, -3 gives 1. It is written before load() so
        // that the scene starts with it.
        store.write("Free_devil", c.freeDevil);
        load(7);
        std::set<int> seen;
        for (int i = 0; i < 600; ++i) {
            // A frame as long as the launch interval makes a launch due at each step, so 600
            // frames give even 35 devils ample chance to turn up.
            frame(Devils_generate::kInterval);
            for (GameObject* d : justLaunched(*this)) seen.insert(numberOf(*d));
        }
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), c.highest);
        // With 1 as the lowest number and c.highest as the largest, an equal count proves that
        // none between them is absent.
        EXPECT_EQ(int(seen.size()), c.highest) << "every unlocked devil comes";
        for (GameObject* d : devilsInPlay()) {
            const float x = d->transform().position().x;
            EXPECT_GE(x, Devils_generate::kMinX);
            EXPECT_LE(x, Devils_generate::kMaxX);
        }
    }
}

// Whatever rises comes out of the water: every devil and weapon icon launched, its whole picture as
// drawn, lies between the banks' cliffs, at every screen shape (the launch does not depend on it).
TEST_F(ArcheryDevils, DevilsAndWeaponIconsRiseOutOfTheRiverOnly) {
    // This backend is used here to look up image sizes, from which a sprite's size in the world
    // follows.
    auto art = SdlRenderBackend::offscreen(64, 64);
    ASSERT_NE(art, nullptr);
    store.write("Free_devil", DevilTable::kDevils - 1);
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
        store.write(WeaponCatalogue::levelKey(w.number), 1);
    load(11);
    // Gives one edge of a bank: side 1 adds half the collider's width to its centre, -1 takes it
    // off. The lambda returns a float, so an absent bank is reported with ADD_FAILURE; the ASSERT_
    // macros need a function that returns void.
    const auto edge = [&](const char* bank, float side) {
        const GameObject* o = find(bank);
        if (!o) {
            ADD_FAILURE() << "no " << bank;
            return 0.f;
        }
        return o->transform().position().x + side * o->getComponent<BoxCollider2D>()->size.x / 2;
    };
    const float left = edge("TovinBank", 1), right = edge("FarBank", -1);
    EXPECT_NEAR(left, -4.3f, 0.01f);
    EXPECT_NEAR(right, 4.3f, 0.01f);
    std::vector<std::string> outside;
    int devils = 0, icons = 0;
    const auto check = [&](GameObject& o) {
        const auto* sprite = o.getComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << o.name();
        // Half the drawn width: the image's size in world units times the scale. The absolute
        // value keeps a mirrored sprite, whose scale is negative, from getting a negative width.
        const float half = sprite->worldSize(art->imageSize(sprite->image())).x * std::abs(o.transform().lossyScale().x) / 2;
        const float x = o.transform().position().x;
        // With half = 0.5, a picture at x = 3.8 ends at 4.3 and passes, while one at x = 3.9 ends
        // at 4.4 and is listed.
        if (x - half < left - 0.01f || x + half > right + 0.01f)
            outside.push_back(o.name() + " from " + std::to_string(x - half) + " to " + std::to_string(x + half));
    };
    for (int i = 0; i < 400; ++i) {
        frame(Devils_generate::kInterval);
        for (GameObject* d : justLaunched(*this)) {
            ++devils;
            check(*d);
        }
        // Ten of the 400 rounds, i = 0, 40 and so on to 360, add a frame long enough for an icon.
        if (i % 40 == 0) {
            frame(Weapon_generate::kInterval);
            // The search by name also meets the templates, which lack " (copy)". The height test
            // counts an icon on the frame of its launch and not again while it rises.
            for (GameObject* w : shownNamed("weapon"))
                if (w->name().find(" (copy)") != std::string::npos &&
                    w->transform().position().y == Weapon_generate::kStartY) {
                    ++icons;
                    check(*w);
                }
        }
    }
    // An empty list of offenders would prove nothing if hardly anything had risen, so a minimum of
    // launches is asked for.
    EXPECT_GT(devils, 300);
    EXPECT_GE(icons, 5);
    EXPECT_EQ(outside, std::vector<std::string>{});
}

TEST_F(ArcheryDevils, ADevilLeavesTheTopThirteenSecondsAfterItsLaunch) {
    load();
    ASSERT_TRUE(runUntil([&] { return !justLaunched(*this).empty(); }));
    const double launched = engine.time();
    // Nothing else is launched meanwhile, so the devil can be told from the others.
    launcher().setEnabled(false);
    ASSERT_TRUE(runUntil([&] { return devilsInPlay().empty(); }, 2000));
    // Launch and removal are each noticed at a frame step, hence the tolerance of two frames.
    EXPECT_NEAR(engine.time() - launched, 13, 2 * kDt);
}

TEST_F(ArcheryDevils, AKillLeavesTheSplashOfItsKillerAndPopsUpThePoints) {
    struct Case {
        const char* tag;
        bool trigger;
        const char* splash;  // "" when the contact does not kill
    };
    // Tag and kind of contact count together: an arrow kills by collision, a weapon, raindrop or
    // flame by trigger. The last three rows must leave the devil alive.
    const Case cases[] = {
        {"Arrows", false, "BloodSpot"},
        {"Weapon", true, "BloodSpot"},
        {"RainDrop", true, "WaterSpot"},
        {"FireFlame", true, "FireSpot"},
        {"Stone", true, ""},
        {"Weapon", false, ""},
        {"Arrows", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " trigger" : " contact"));
        load();
        launcher().setEnabled(false);
        audio.clearEvents();
        GameObject& d = devilAt(24, 2.5f, 1.0f);
        // The devil's handlers are called directly, so the killer needs a tag but no collider.
        GameObject& killer = engine.scene().createObject("killer");
        killer.setTag(c.tag);
        if (c.trigger)
            d.getComponent<Devil_fly>()->onTriggerEnter(killer);
        else
            d.getComponent<Devil_fly>()->onCollisionEnter(Collision{&killer, {2.5f, 1}, true});
        frame();
        const bool kills = *c.splash != 0;
        EXPECT_EQ(devilsInPlay().empty(), kills);
        EXPECT_EQ(audio.playCount("devil_cry"), kills ? 1 : 0);
        for (const char* s : {"BloodSpot", "WaterSpot", "FireSpot"}) {
            const auto spots = shownNamed(std::string(s) + " (copy)");
            EXPECT_EQ(spots.size(), kills && std::string(s) == c.splash ? 1u : 0u) << s;
            for (GameObject* spot : spots) EXPECT_FLOAT_EQ(spot->transform().position().x, 2.5f);
        }
        const auto pops = shownNamed("HitPoint (copy)");
        ASSERT_EQ(pops.size(), kills ? 1u : 0u);
        // Without a kill there is no pop-up, and pops[0] below would be out of range.
        if (!kills) continue;
        EXPECT_EQ(pops[0]->getComponent<TextRenderer>()->text(), std::to_string(DevilTable::devilPoint[23]));
        EXPECT_NEAR(pops[0]->transform().position().y, 2.0f, 0.05f) << "one unit above the devil";
        EXPECT_EQ(text("TovinScore"), std::to_string(DevilTable::devilPoint[23])) << "the pop-up adds its points";
    }
}

TEST_F(ArcheryDevils, AnArrowKillsEveryDevilOnItsPathInOneFrameAndFliesOn) {
    load();
    launcher().setEnabled(false);
    // A flat, fast shot: level with the arrow's start, the three devils lie within one frame's path.
    const float y = -2.55f;
    devilAt(5, -1.6f, y);
    devilAt(9, -0.9f, y);
    devilAt(12, -0.2f, y);
    // Released at (30, 289), the pulls are 180 and 1. The launch rule makes that 10 + 180 / (1 /
    // 14 + 1), about 178, and holds it at 100.
    down(30, 289);
    up(30, 289);
    ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; }, 120));
    // One more frame lets the pop-ups add their points and the killed devils be removed.
    frame();
    EXPECT_TRUE(devilsInPlay().empty());
    EXPECT_GT(hits().collX, 11.5) << "the arrow flew on to the far wall";
    const int points = DevilTable::devilPoint[4] + DevilTable::devilPoint[8] + DevilTable::devilPoint[11];
    EXPECT_EQ(text("TovinScore"), std::to_string(points + 5000)) << "three kills pay the large bonus";
    EXPECT_EQ(store.read("myCoin"), 100);
    EXPECT_EQ(ctrl().no_of_arrow, 24 + 20);
    EXPECT_EQ(audio.playCount("devil_cry"), 3);
}

TEST_F(ArcheryDevils, PausedDevilsStandStill) {
    load();
    GameObject& d = devilAt(3, 4, -1);
    pause().quitButtonPressed();
    frames(30);
    EXPECT_FLOAT_EQ(d.transform().position().y, -1);
    pause().quit_no_Pressed();
    frames(30);
    // Half a unit for 30 played frames shows that the 30 paused ones are not made up afterwards.
    EXPECT_NEAR(d.transform().position().y, -0.5, 1e-3);
}

TEST_F(ArcheryDevils, WithTheSoundOffNothingIsHeardNotEvenTheDevilsCry) {
    store.write("isSoundOn", 0);
    load();
    launcher().setEnabled(false);
    devilAt(5, -1.6f, -2.55f);
    devilAt(9, -0.9f, -2.55f);
    down(30, 289);
    up(30, 289);
    ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; }, 120));
    frames(5);
    EXPECT_TRUE(devilsInPlay().empty());
    EXPECT_EQ(store.read("myCoin"), 10) << "the kills and the bonus happened";
    pause().pauseButtonPressed();
    // front() would be invalid on an empty list, but gtest evaluates the message only when the
    // check fails, and then there is an entry.
    EXPECT_TRUE(audio.played().empty()) << audio.played().front();
}

}  // namespace
