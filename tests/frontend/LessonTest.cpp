// The two lessons: their step sequence, timing, looping and stopping when their figures hide.

#include "tests/frontend/FrontPageFixture.h"

#include "duel/BowTables.h"
#include "frontend/Archery_HTP.h"
#include "frontend/TVM_HTP.h"
#include "platform/ui/Label.h"

using namespace tvm;

namespace {

// The sampling in the tests leans on this value: step s covers frames 2s + 1 and 2s + 2 after the
// lesson is opened, so a different frame time would shift the expected indices.
constexpr double kDt = 0.05;  // two frames per lesson step

struct LessonFixture : FrontPageFixture {
    std::string label(const char* name) { return engine.scene().find(name)->getComponent<Label>()->text(); }
    Vec3 at(const char* name) { return engine.scene().find(name)->transform().position(); }
    // Looks up frames 0 to count - 1 by name and returns the index of the one that is active
    // together with its parents, or -1 when none is. Bow frames are numbered from 1 in the scene,
    // so index 9 of "tovin" is "tovinrope10", while body frames take their suffix from BowTables.
    // Each of these names must exist in the scene. A second active frame fails the test, and the
    // later index is returned.
    int shownIndex(const std::string& prefix, int count, bool rope) {
        int found = -1;
        for (int i = 0; i < count; ++i) {
            const std::string suffix = BowTables::bodySuffix(i);
            const std::string n = rope ? prefix + "rope" + std::to_string(i + 1) : prefix + suffix;
            if (engine.scene().find(n)->activeInHierarchy()) {
                EXPECT_EQ(found, -1) << "two frames of " << prefix << " shown";
                found = i;
            }
        }
        return found;
    }
    void step() { engine.runFrame(kDt); }
};

}  // namespace

TEST_F(LessonFixture, DuelLessonCountsTheAngleThenTheSpeedAndLoops) {
    open();
    press("buttonTovinVsMurakMenu");
    press("buttonTVM_HTP");
    // The lesson starts in the next frame; each step then lasts 0.1 s (two frames here).
    std::vector<std::string> angles, speeds;
    std::vector<int> bodies, bows;
    // One pass is 14 raising steps and 10 drawing steps. Each is sampled in its first frame; the
    // second step() at the end of the body lets it run out, which keeps sample s aligned with
    // lesson step s.
    for (int s = 0; s < 24; ++s) {
        step();
        angles.push_back(label("Angle_text"));
        speeds.push_back(label("Speed_text"));
        bodies.push_back(shownIndex("tovin", 14, false));
        bows.push_back(shownIndex("tovin", 10, true));
        EXPECT_EQ(shownIndex("murak", 14, false), bodies.back()) << "step " << s;
        EXPECT_EQ(shownIndex("murak", 10, true), bows.back()) << "step " << s;
        step();
    }
    // Raising adds 5 degrees and one body frame a step, from 0 at s = 0 to 65 at s = 13, with the
    // bow undrawn.
    for (int s = 0; s < 14; ++s) {
        EXPECT_EQ(angles[std::size_t(s)], std::to_string(5 * s)) << "raising step " << s;
        EXPECT_EQ(speeds[std::size_t(s)], "0") << "raising step " << s;
        EXPECT_EQ(bodies[std::size_t(s)], s);
        EXPECT_EQ(bows[std::size_t(s)], 0);
    }
    // Drawing holds the last raised pose, body 13 at 65 degrees, while speed and bow frame advance
    // together: j = 0 gives 20, j = 9 gives 200.
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(angles[std::size_t(14 + j)], "65") << "drawing step " << j;
        EXPECT_EQ(speeds[std::size_t(14 + j)], std::to_string(20 * (j + 1))) << "drawing step " << j;
        EXPECT_EQ(bodies[std::size_t(14 + j)], 13);
        EXPECT_EQ(bows[std::size_t(14 + j)], j);
    }
    // At full draw the bow sits at the 65-degree placement of each side.
    GameObject* bow = engine.scene().find("tovinrope10");
    // Entry 13 belongs to 65 degrees, at 5 degrees an entry.
    EXPECT_NEAR(bow->transform().position().x, BowTables::tovin_bowXposition[13], 1e-5);
    EXPECT_NEAR(bow->transform().rotation(), 65, 1e-4);
    EXPECT_NEAR(engine.scene().find("murakrope10")->transform().rotation(), -65, 1e-4);
    // Ten drawing steps of 0.25 carry the fingers 2.5 outwards, finger1 left and finger2 right.
    // The height is what raising left: -0.77 - 14 * 0.25 = -4.27.
    EXPECT_NEAR(at("finger1").x, -5.4 - 2.5, 1e-4);
    EXPECT_NEAR(at("finger1").y, -4.27, 1e-4);
    EXPECT_NEAR(at("finger2").x, 5.4 + 2.5, 1e-4);

    // The pass ends, the next frame starts a new one from the set-up.
    step();
    step();
    EXPECT_NEAR(at("finger1").x, -5.4, 1e-4);
    EXPECT_NEAR(at("finger1").y, -0.77 - 0.25, 1e-4) << "the first raising step of the new pass";
    EXPECT_NEAR(at("finger2").x, 5.4, 1e-4);
    EXPECT_EQ(label("Angle_text"), "0");
    EXPECT_EQ(label("Speed_text"), "0");
    // Looping must not leave the finished pass running beside the new one.
    EXPECT_EQ(engine.routines().count(), 1u);
}

TEST_F(LessonFixture, ClosingALessonStopsItAndReopeningStartsOneFreshPass) {
    open();
    press("buttonTovinVsMurakMenu");
    press("buttonTVM_HTP");
    // Eleven frames end in the first frame of step 5, at 25 degrees, so anything left over from
    // this pass would show in the checks after reopening.
    for (int i = 0; i < 11; ++i) step();  // somewhere in the raising steps
    EXPECT_EQ(engine.routines().count(), 1u);
    press("buttonBackFromTVMHTP");
    EXPECT_EQ(engine.routines().count(), 0u) << "hiding the figures stops the lesson";
    for (int i = 0; i < 5; ++i) step();
    press("buttonTVM_HTP");
    step();
    EXPECT_EQ(engine.routines().count(), 1u) << "never a second routine on the same figures";
    EXPECT_EQ(label("Angle_text"), "0");
    EXPECT_NEAR(at("finger1").y, -0.77 - 0.25, 1e-4);
    EXPECT_EQ(shownIndex("tovin", 14, false), 0);
}

TEST_F(LessonFixture, ArcheryLessonMovesOneFingerDownThenLeft) {
    open();
    press("buttonArcheryMenu");
    press("Button_archery_HTP");
    std::vector<Vec3> finger;
    for (int s = 0; s < 24; ++s) {
        step();
        finger.push_back(at("archfinger1"));
        // The body stops at its last frame, 13, once drawing begins at s = 14; from there the bow
        // frame runs from 0 to 9.
        EXPECT_EQ(shownIndex("archtovin", 14, false), std::min(s, 13)) << "step " << s;
        EXPECT_EQ(shownIndex("archtovin", 10, true), s < 14 ? 0 : s - 14) << "step " << s;
        step();
    }
    EXPECT_NEAR(finger[0].y, -1.02, 1e-4);
    EXPECT_NEAR(finger[13].y, -4.27, 1e-4);
    EXPECT_NEAR(finger[13].x, -5.4, 1e-4);
    EXPECT_NEAR(finger[23].x, -7.9, 1e-4);
    EXPECT_NEAR(finger[23].y, -4.27, 1e-4);
    step();
    step();
    EXPECT_NEAR(at("archfinger1").x, -5.4, 1e-4);
    EXPECT_TRUE(engine.scene().findComponent<Archery_HTP>() != nullptr);
}
