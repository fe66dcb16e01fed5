// The weapons: the launcher and its rising icons, the release by the arrow, each weapon's level
// values and motion, their kills, and the game over waiting for them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>

#include "archery/ArcherySky.h"
#include "archery/DevilTable.h"
#include "archery/QuiverShow.h"
#include "archery/W10_fire.h"
#include "archery/W1_chakra.h"
#include "archery/W2_lance.h"
#include "archery/W3_tunira.h"
#include "archery/W4_gada.h"
#include "archery/W5_sword.h"
#include "archery/W6_arrowShower.h"
#include "archery/W7_lightning.h"
#include "archery/W8_rain.h"
#include "archery/W9_axe.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_fly.h"
#include "archery/Weapon_generate.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/archery/ArcheryFixture.h"

using namespace tvm;

namespace {

// Tells when its object has been removed (a removed object's address may be reused at once).
class RemovalWatch : public Component {
    TVM_COMPONENT_UNIQUE(RemovalWatch)
public:
    explicit RemovalWatch(bool* removed) : removed_(removed) {}
    void onDestroy() override { *removed_ = true; }

private:
    bool* removed_;
};

class ArcheryWeapons : public ArcheryFixture {
public:
    std::deque<bool> removedFlags;
    /// A flag that turns true when the object is removed.
    const bool* watch(GameObject& o) {
        bool* flag = &removedFlags.emplace_back(false);
        o.addComponent<RemovalWatch>(flag);
        return flag;
    }
    void own(std::initializer_list<std::pair<int, int>> levels) {
        for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
            store.write(WeaponCatalogue::levelKey(w.number), 0);
        for (auto [n, level] : levels) store.write(WeaponCatalogue::levelKey(n), level);
    }
    Weapon_generate& weaponLauncher() { return *engine.scene().findComponent<Weapon_generate>(); }
    /// The icons in flight (copies of "weapon0" … "weapon9").
    std::vector<GameObject*> iconsInPlay() {
        std::vector<GameObject*> out;
        for (GameObject* o : shownNamed("weapon"))
            if (o->name().find(" (copy)") != std::string::npos) out.push_back(o);
        return out;
    }
    /// Releases weapon n as a shot icon would, and runs the frame that starts it.
    GameObject& release(int n) {
        GameObject& w = spawn(n);
        frame();
        return w;
    }
    /// A started copy of weapon n's template, as the icon makes it (its start comes in the next frame).
    GameObject& spawn(int n) {
        GameObject* original = find("weapon" + std::to_string(n - 1));
        EXPECT_NE(original, nullptr);
        const auto& templates = original->getComponent<Weapon_fly>()->weapons;
        GameObject& w = engine.scene().instantiate(*templates[std::size_t(n - 1)]);
        w.setActive(true);
        return w;
    }
    /// A game with the devils' launcher and the weapons' launcher stopped.
    void quietLoad() {
        load();
        launcher().setEnabled(false);
        weaponLauncher().setEnabled(false);
    }
    static bool alive(const bool* removed) { return !*removed; }
    /// Runs frames of dt until the object is gone; the seconds it took (-1: never).
    double secondsUntilGone(GameObject& object, double dt, double limit) {
        const bool* o = watch(object);
        double t = 0;
        while (alive(o) && t < limit) {
            frame(dt);
            t += dt;
        }
        return alive(o) ? -1 : t;
    }
};

TEST_F(ArcheryWeapons, TheLauncherSendsAnOwnedWeaponsIconEveryMinuteOfPlayAndPausesDoNotPileUp) {
    own({{1, 1}, {2, 1}, {3, 1}});
    load();
    launcher().setEnabled(false);
    EXPECT_EQ(weaponLauncher().activeWeapons.size(), 3u);
    frames(59 * 60 - 2);
    EXPECT_TRUE(iconsInPlay().empty());
    pause().isPaused = true;
    frames(90 * 60);
    EXPECT_TRUE(iconsInPlay().empty()) << "a pause does not bring the icon sooner";
    pause().isPaused = false;
    ASSERT_TRUE(runUntil([&] { return !iconsInPlay().empty(); }, 70));
    EXPECT_NEAR(weaponLauncher().weaponInterval, 0, 1e-9);
    GameObject* icon = iconsInPlay()[0];
    EXPECT_EQ(icon->transform().position().y, Weapon_generate::kStartY);
    const bool* firstGone = watch(*icon);
    frames(60 * 60 + 1);
    EXPECT_TRUE(*firstGone) << "gone at the top";
    ASSERT_EQ(iconsInPlay().size(), 1u) << "one a minute";

    // Only owned weapons rise: many launches from weapons 1 to 3 at random x over the river.
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        weaponLauncher().weaponInterval = Weapon_generate::kInterval;
        frame();
        for (GameObject* o : iconsInPlay()) {
            seen.insert(o->name());
            EXPECT_GE(o->transform().position().x, Weapon_generate::kMinX);
            EXPECT_LE(o->transform().position().x, Weapon_generate::kMaxX);
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"weapon0 (copy)", "weapon1 (copy)", "weapon2 (copy)"}));
}

TEST_F(ArcheryWeapons, NothingOwnedLaunchesNothing) {
    own({});
    load();
    EXPECT_TRUE(weaponLauncher().activeWeapons.empty());
    frames(130 * 10, 0.1);
    EXPECT_TRUE(iconsInPlay().empty());
}

TEST_F(ArcheryWeapons, AnIconRisesAtOneAndAHalfUnitsASecondAndLeavesAtTheTop) {
    own({{5, 2}});
    quietLoad();
    weaponLauncher().setEnabled(true);
    weaponLauncher().weaponInterval = Weapon_generate::kInterval;
    frame();
    ASSERT_EQ(iconsInPlay().size(), 1u);
    GameObject* icon = iconsInPlay()[0];
    EXPECT_EQ(icon->name(), "weapon4 (copy)");
    frames(60);
    EXPECT_NEAR(icon->transform().position().y, -6.5 + 1.5, 0.03);
    EXPECT_NEAR(secondsUntilGone(*icon, kDt, 20), 13.0 / 1.5 - 1, 0.05);
}

TEST_F(ArcheryWeapons, TheArrowReleasesTheWeaponOfTheIconItHitsAndFliesOn) {
    own({{1, 3}});
    quietLoad();
    down(30, 289);  // a flat, fast shot along y = -2.55
    up(30, 289);
    GameObject& icon = engine.scene().instantiate(*find("weapon0"));
    icon.setActive(true);
    const bool* iconRemoved = watch(icon);
    frame(0);
    icon.getComponent<Weapon_fly>()->posY = -2.55;
    icon.transform().setPosition({-0.9f, -2.55f, 0});
    ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; }, 120));
    frame();
    EXPECT_FALSE(alive(iconRemoved));
    GameObject* discus = find("W1_chakra (copy)");
    ASSERT_NE(discus, nullptr) << "the digit in the icon's name chose the weapon";
    EXPECT_TRUE(discus->activeInHierarchy());
    EXPECT_EQ(discus->transform().parent(), nullptr) << "at the root, not under the icons' group";
    EXPECT_EQ(discus->getComponent<W1_chakra>()->activeLevel, 3);
    EXPECT_GT(hits().collX, 11.5) << "the arrow flew on to the far wall";
    EXPECT_FALSE(pause().canGameOver);
}

// Each weapon's values at each level, and the time it lasts.
TEST_F(ArcheryWeapons, EveryLevelSetsItsValuesAndTheWeaponLastsItsTime) {
    struct Case {
        int weapon, level;
        double activeTime;
        double value;  // discus: speed; lances, maces: shown parts; sword: the sword used
        int extra;     // maces: devils per cycle
    };
    const Case cases[] = {
        {1, 1, 20, 1, 0}, {1, 2, 25, 1, 0}, {1, 3, 30, 1.5, 0}, {1, 4, 35, 1.5, 0}, {1, 5, 40, 2, 0},
        {2, 1, 20, 1, 0}, {2, 2, 25, 1, 0}, {2, 3, 30, 2, 0},   {2, 4, 35, 2, 0},   {2, 5, 40, 3, 0},
        {4, 1, 30, 1, 4}, {4, 2, 35, 1, 4}, {4, 3, 40, 2, 7},   {4, 4, 45, 2, 7},   {4, 5, 50, 3, 9},
        {5, 1, 30, 0, 0}, {5, 2, 35, 0, 0}, {5, 3, 40, 1, 0},   {5, 4, 45, 1, 0},   {5, 5, 50, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " level " + std::to_string(c.level));
        own({{c.weapon, c.level}});
        quietLoad();
        GameObject& w = release(c.weapon);
        EXPECT_FALSE(pause().canGameOver);
        auto shownChildren = [&](const std::string& prefix) {
            int n = 0;
            for (Transform* t : w.transform().children())
                if (t->gameObject().name().rfind(prefix, 0) == 0 && t->gameObject().activeInHierarchy()) ++n;
            return n;
        };
        if (c.weapon == 1) {
            auto& d = *w.getComponent<W1_chakra>();
            EXPECT_EQ(d.activeTime, c.activeTime);
            EXPECT_EQ(d.speed, c.value);
        } else if (c.weapon == 2) {
            auto& l = *w.getComponent<W2_lance>();
            EXPECT_EQ(l.activeTime, c.activeTime);
            EXPECT_EQ(shownChildren("lance"), int(c.value));
        } else if (c.weapon == 4) {
            auto& g = *w.getComponent<W4_gada>();
            EXPECT_EQ(g.activeTime, c.activeTime);
            EXPECT_EQ(g.unlockedGada, int(c.value));
            EXPECT_EQ(shownChildren("gada"), int(c.value));
            EXPECT_EQ(g.interval, c.extra);
        } else {
            auto& s = *w.getComponent<W5_sword>();
            EXPECT_EQ(s.activeTime, c.activeTime);
            EXPECT_EQ(s.activeSword, int(c.value));
            EXPECT_EQ(shownChildren("sword"), 1);
            EXPECT_TRUE(s.swords[std::size_t(c.value)]->activeInHierarchy());
        }
        // Frame time of the release frame included, it ends within a frame of its time.
        EXPECT_NEAR(secondsUntilGone(w, 0.1, 60) + kDt, c.activeTime, 0.11);
        frame();
        EXPECT_TRUE(pause().canGameOver);
    }
}

TEST_F(ArcheryWeapons, TheQuiverAddsThreeArrowsALevelAtOnceAndHoldsNothingBack) {
    struct Case {
        int level, before, after, icons;
        const char* plus;
    };
    for (Case c : {Case{1, 25, 28, 25, "+3"}, Case{5, 2, 17, 17, ""}, Case{5, 20, 35, 25, "+10"}}) {
        own({{3, c.level}});
        quietLoad();
        ctrl().no_of_arrow = c.before;
        const bool* q = watch(spawn(3));
        frame();
        EXPECT_EQ(ctrl().no_of_arrow, c.after);
        EXPECT_EQ(int(shownNamed("ArrowIcon").size()), c.icons);
        EXPECT_EQ(text("ArrowText"), c.plus);
        EXPECT_TRUE(pause().canGameOver);
        frame();
        EXPECT_FALSE(alive(q)) << "gone after its first frame";
        ASSERT_EQ(shownNamed("quiver (copy)").size(), 1u) << "its picture stays a moment by the archer";
        frames(int(QuiverShow::kLifeSec / kDt) + 2);
        EXPECT_TRUE(shownNamed("quiver (copy)").empty()) << "and then goes";
    }
}

TEST_F(ArcheryWeapons, TheDiscusBouncesInItsBoxAndCrossesItInTime) {
    own({{1, 5}});
    quietLoad();
    GameObject& w = release(1);
    auto& d = *w.getComponent<W1_chakra>();
    const Transform& disc = d.chakra->transform();
    const bool* removed = watch(w);
    double minX = 99, maxX = -99, minY = 99, maxY = -99, firstRight = -1;
    for (double t = kDt; alive(removed); t += kDt) {
        const Vec3 p = disc.position();
        minX = std::min(minX, double(p.x));
        maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y));
        maxY = std::max(maxY, double(p.y));
        if (firstRight < 0 && d.xDirection == -1) firstRight = t;
        frame();
    }
    const double step = 2 * kDt + 1e-4;  // a frame past the edge, at 2 units/s
    EXPECT_NEAR(minX, W1_chakra::kMinX, step);
    EXPECT_NEAR(maxX, W1_chakra::kMaxX, step);
    EXPECT_NEAR(minY, W1_chakra::kMinY, step);
    EXPECT_NEAR(maxY, W1_chakra::kMaxY, step);
    EXPECT_NEAR(firstRight, (8.25 - 0.76) / 2, 2 * kDt) << "across in 3.75 s at level 5";
    EXPECT_EQ(audio.playCount("weapon_discus"), 1);
    EXPECT_FALSE(find("ChakraSound")->getComponent<AudioSource>()->isPlaying()) << "stopped at the end";
}

TEST_F(ArcheryWeapons, TheLancesStabBetweenTopAndBottomAndSwapColumnsAtEachTop) {
    own({{2, 2}});
    quietLoad();
    GameObject& w = release(2);
    auto& l = *w.getComponent<W2_lance>();
    std::vector<float> stabs;
    float lowest = 99, highest = -99;
    int lastDirection = l.direction;
    for (int i = 0; i < 60 * 12; ++i) {
        const Vec3 p = l.lances[0]->transform().position();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        if (lastDirection == -1 && l.direction == 1) stabs.push_back(p.x);
        lastDirection = l.direction;
        frame();
    }
    ASSERT_GE(stabs.size(), 3u);
    EXPECT_EQ(stabs[0], 5.75f);
    EXPECT_EQ(stabs[1], 2.0f);
    EXPECT_EQ(stabs[2], 5.75f);
    EXPECT_LE(lowest, W2_lance::kBottomY);
    EXPECT_GT(lowest, W2_lance::kBottomY - 0.3);
    EXPECT_GE(highest, W2_lance::kTopY);
    EXPECT_EQ(audio.playCount("weapon_lance"), int(stabs.size())) << "one stab sound a bottom";

    // Level 5: three lances, the third parked out of view in the even columns.
    own({{2, 5}});
    quietLoad();
    auto& five = *release(2).getComponent<W2_lance>();
    frame();  // its first step: the first top
    EXPECT_EQ(five.posX, (std::array<double, 3>{0.75, 3.875, 7}));
    ASSERT_TRUE(runUntil([&] { return five.hit == 1; }, 600));
    EXPECT_EQ(five.posX, (std::array<double, 3>{2.3125, 5.4375, -20}));
}

TEST_F(ArcheryWeapons, TheMacesTakeTheirDevilsByCountAndStrikeWhenTheyRiseClose) {
    struct Choice {
        int interval, count, mace;
    };
    for (Choice c : {Choice{9, 8, 0}, Choice{9, 5, 1}, Choice{9, 2, 2}, Choice{9, 3, -1}, Choice{7, 6, 0},
                     Choice{7, 2, 1}, Choice{7, 5, -1}, Choice{4, 2, 0}, Choice{4, 3, -1}, Choice{4, 0, -1}})
        EXPECT_EQ(W4_gada::maceFor(c.interval, c.count), c.mace) << c.interval << " " << c.count;

    // Level 5: the 3rd, 6th and 9th devil of every nine go to maces 2, 1 and 0; other colliders
    // entering the area are not counted.
    own({{4, 5}});
    quietLoad();
    pause().isPaused = true;  // the devils stand still; the weapon goes on
    auto& g = *release(4).getComponent<W4_gada>();
    // One by one into the weapon's trigger area over the river, with the arrow passing between.
    std::vector<GameObject*> devils;
    GameObject& arrow = *find("tovinarrow");
    for (int i = 0; i < 10; ++i) {
        g.onTriggerEnter(arrow);
        devils.push_back(&devilAt(1 + i, 0.8f + 0.6f * float(i), -4.6f));
    }
    frame(0);
    EXPECT_EQ(g.devilTOkill[2], devils[2]);
    EXPECT_EQ(g.devilTOkill[1], devils[5]);
    EXPECT_EQ(g.devilTOkill[0], devils[8]);
    EXPECT_EQ(g.devilNo, 1) << "the tenth devil starts the next cycle";
    EXPECT_NEAR(g.destinationX[0], devils[8]->transform().position().x - 2.7, 1e-5);

    // Level 1: the third devil is followed, wound up for, struck and killed.
    own({{4, 1}});
    quietLoad();
    auto& one = *release(4).getComponent<W4_gada>();
    GameObject& mace = *one.gada[0];
    const float maceY = mace.transform().position().y;
    // Three devils come up through the area; the third is the mace's.
    devilAt(3, 1, maceY - 3);
    devilAt(4, 1.5f, maceY - 3);
    GameObject& third = devilAt(5, 5, maceY - 3);
    const bool* target = watch(third);
    frame(0);
    ASSERT_EQ(one.devilNo, 3);
    ASSERT_EQ(one.devilTOkill[0], &third);
    float maxTurn = 0;
    bool struck = false;
    ASSERT_TRUE(runUntil(
        [&] {
            maxTurn = std::max(maxTurn, mace.transform().rotation());
            struck = struck || mace.getComponent<BoxCollider2D>()->enabled();
            return !alive(target);
        },
        600));
    EXPECT_NEAR(mace.transform().position().x, 5 - 2.7, 1e-4) << "it slid over to the devil";
    EXPECT_GT(maxTurn, 90) << "wound up";
    EXPECT_TRUE(struck);
    EXPECT_EQ(audio.playCount("weapon_mace"), 1);
    frame();
    EXPECT_EQ(mace.transform().rotation(), 0) << "at rest once its devil is gone";
    EXPECT_FALSE(mace.getComponent<BoxCollider2D>()->enabled());
}

TEST_F(ArcheryWeapons, TheSwordSwingsToAndFroAndItsSwishComesAfterEachTurn) {
    own({{5, 1}});
    quietLoad();
    GameObject& w = release(5);
    auto& s = *w.getComponent<W5_sword>();
    const float start = s.swords[0]->transform().rotation();
    int n = 0;
    while (s.direction == 1 && n < 200) {
        frame();
        ++n;
    }
    EXPECT_NEAR(n, 120, 1) << "two seconds one way";
    EXPECT_NEAR(s.swords[0]->transform().rotation(), start + 200, 2);
    n = 0;
    while (audio.playCount("weapon_sword") == 0 && n < 60) {
        frame();
        ++n;
    }
    EXPECT_NEAR(n * kDt, 0.3, 2 * kDt) << "the swish comes 0.3 s after the turn";
    while (s.direction == -1 && n < 200) {
        frame();
        ++n;
    }
    EXPECT_NEAR(s.swords[0]->transform().rotation(), start, 2) << "and back";
}

// A blade that passes right over a devil within one long frame kills it, even though it stands
// clear of the devil at both ends of the frame, and a devil met by two blades in one frame dies once.
TEST_F(ArcheryWeapons, KillingPartsKillWhatTheySweepAcrossAndADevilDiesOnce) {
    own({{5, 1}, {1, 1}});
    quietLoad();
    pause().isPaused = true;
    // Where the blade points at -10 degrees, 3 units from its pivot.
    const double a = -10 * 3.14159265358979 / 180;
    const bool* devil = watch(devilAt(1, float(3.875 + 3 * std::sin(a)), float(5.6 - 3 * std::cos(a))));
    GameObject& w = release(5);
    auto& s = *w.getComponent<W5_sword>();
    ASSERT_TRUE(runUntil([&] { return s.swords[0]->transform().rotation() >= -40; }, 120));
    ASSERT_TRUE(alive(devil)) << "not yet reached";
    frame(0.45);  // -40 to +5 degrees in one step
    frame(0);
    EXPECT_FALSE(alive(devil));
    EXPECT_EQ(audio.playCount("devil_cry"), 1);

    // Two discuses on one devil.
    quietLoad();
    pause().isPaused = true;
    const bool* target = watch(devilAt(2, 0.76f, 0));
    GameObject& first = spawn(1);
    GameObject& second = spawn(1);
    const bool* firstGone = watch(first);
    const bool* secondGone = watch(second);
    frame();
    frame(0);
    EXPECT_FALSE(alive(target));
    EXPECT_EQ(audio.playCount("devil_cry"), 2) << "one more";
    EXPECT_EQ(shownNamed("HitPoint (copy)").size(), 1u);
    // Two weapons at once: the game over waits for the last.
    second.getComponent<W1_chakra>()->chakraTimer = -5;
    ASSERT_TRUE(runUntil([&] { return !alive(firstGone); }, 60 * 25));
    frame();
    EXPECT_FALSE(pause().canGameOver) << "the second discus still flies";
    ASSERT_TRUE(runUntil([&] { return !alive(secondGone); }, 60 * 10));
    frame();
    EXPECT_TRUE(pause().canGameOver);
}

TEST_F(ArcheryWeapons, TheLastArrowsLandingWaitsForTheWeaponAndItsKillsCount) {
    own({{1, 1}});
    quietLoad();
    GameObject& w = release(1);
    ctrl().no_of_arrow = 1;
    down(30, 289);
    up(30, 289);
    ASSERT_TRUE(runUntil([&] { return pause().isGameoverTriggered; }, 200));
    EXPECT_FALSE(shown("Weapons")) << "the last arrow landed on the boundary";
    frames(60);
    EXPECT_FALSE(shown("GameoverMenu"));
    // The weapon still runs under the hidden group and kills.
    const bool* weaponGone = watch(w);
    const bool* d =
        watch(devilAt(4, float(w.getComponent<W1_chakra>()->posX), float(w.getComponent<W1_chakra>()->posY)));
    frames(2);
    EXPECT_FALSE(alive(d));
    ASSERT_TRUE(runUntil([&] { return shown("GameoverMenu"); }, 60 * 25));
    EXPECT_FALSE(alive(weaponGone));
    EXPECT_EQ(text("Text_score"), std::to_string(DevilTable::devilPoint[3]));
}

// Weapons 6 to 10: their values at every level, the sky they darken and give back exactly.
TEST_F(ArcheryWeapons, TheStormWeaponsSetTheirLevelsAndPutTheSkyBackExactly) {
    struct Case {
        int weapon, level;
        double activeTime, a;  // shower: arrows; lightning, fire: seconds between strikes; rain: killing drops
        int b;                 // axes: axes shown; fire: flames; rain: trigger area y * 100
        bool darkens;
        Color sky;
    };
    const Color black = ArcherySky::kBlack, grey = ArcherySky::kRainGrey, none = Archery::kSkyColor;
    const Case cases[] = {
        {6, 1, 25, 3, 0, false, none},     {6, 5, 45, 11, 0, false, none},     {7, 1, 25, 4, 0, true, black},
        {7, 2, 30, 3.5, 0, true, black},   {7, 5, 45, 1.5, 0, true, black},    {8, 1, 20, 2, -572, true, grey},
        {8, 3, 30, 0.8, -500, true, grey}, {8, 5, 40, 0.02, -384, true, grey}, {9, 1, 25, 0, 1, false, none},
        {9, 5, 45, 0, 5, false, none},     {10, 1, 20, 2, 1, true, black},     {10, 5, 40, 6, 5, true, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon) + " level " + std::to_string(c.level));
        own({{c.weapon, c.level}});
        quietLoad();
        Camera& cam = *find("Main Camera")->getComponent<Camera>();
        GameObject& w = release(c.weapon);
        EXPECT_FALSE(pause().canGameOver);
        if (c.weapon == 6) {
            auto& s = *w.getComponent<W6_arrowShower>();
            EXPECT_EQ(s.activeTime, c.activeTime);
            EXPECT_EQ(s.no_of_arrow, int(c.a));
        } else if (c.weapon == 7) {
            auto& l = *w.getComponent<W7_lightning>();
            EXPECT_EQ(l.activeTime, c.activeTime);
            EXPECT_EQ(l.freq, c.a);
        } else if (c.weapon == 8) {
            auto& r = *w.getComponent<W8_rain>();
            EXPECT_EQ(r.activeTime, c.activeTime);
            EXPECT_EQ(r.frequency, c.a);
            EXPECT_NEAR(w.getComponent<BoxCollider2D>()->offset.y * 100, c.b, 1e-3);
        } else if (c.weapon == 9) {
            auto& x = *w.getComponent<W9_axe>();
            EXPECT_EQ(x.activeTime, c.activeTime);
            int shownAxes = 0;
            for (GameObject* a : x.axe) shownAxes += a->activeInHierarchy() ? 1 : 0;
            EXPECT_EQ(shownAxes, c.b);
        } else {
            auto& f = *w.getComponent<W10_fire>();
            EXPECT_EQ(f.activeTime, c.activeTime);
            EXPECT_EQ(f.freq, c.a);
            EXPECT_EQ(f.no_of_flame, c.b);
        }
        bool sawSky = false, sawFlash = false;
        double t = kDt;
        const bool* gone = watch(w);
        while (alive(gone) && t < 60) {
            const Color now = cam.backgroundColor;
            sawSky = sawSky || now == c.sky;
            sawFlash = sawFlash || now == ArcherySky::kWhite;
            frame(0.02);
            t += 0.02;
        }
        EXPECT_NEAR(t, c.activeTime, 0.05);
        EXPECT_TRUE(sawSky);
        EXPECT_EQ(sawFlash, c.weapon == 7 || c.weapon == 8) << "lightning and rain flash";
        EXPECT_TRUE(cam.backgroundColor == Archery::kSkyColor) << "the sky exactly as it was";
        frame();
        EXPECT_TRUE(pause().canGameOver);
    }
}

TEST_F(ArcheryWeapons, TheShowerFansItsArrowsAndTheLightningChainsItsSegments) {
    for (auto [level, n] : {std::pair{1, 3}, std::pair{5, 11}}) {
        own({{6, level}});
        quietLoad();
        auto& s = *release(6).getComponent<W6_arrowShower>();
        for (int k = 0; k < n; ++k) EXPECT_EQ(s.tovinArrowAngle[std::size_t(k)], 5.0 * ((n - 1) / 2.0 - k)) << k;
        const int before = audio.playCount("weapon_shower");
        int waited = 0;
        while (s.genNumber < n && waited < 400) {
            frame();
            ++waited;
        }
        EXPECT_NEAR(waited * kDt, 0.25 * n, n * kDt) << "one arrow every quarter second";
        EXPECT_EQ(audio.playCount("weapon_shower") - before, n);
        GameObject* last = s.arrows[std::size_t(n - 1)];
        ASSERT_NE(last, nullptr);
        EXPECT_NEAR(last->transform().rotation(), -5.0 * (n - 1) / 2.0, 1e-4);
    }

    own({{7, 5}});
    quietLoad();
    auto& l = *release(7).getComponent<W7_lightning>();
    const int beams = l.no_of_beam;
    EXPECT_GE(beams, 5);
    EXPECT_LE(beams, 11);
    frames(30);  // the first strike's bolt is drawn
    for (int i = 0; i < beams; ++i) {
        GameObject* beam = l.lightBeams[std::size_t(i)];
        ASSERT_NE(beam, nullptr) << i;
        const float turn = beam->transform().rotation();
        EXPECT_TRUE(turn <= -20 && turn >= -159) << turn;
        if (i == 0) continue;
        const Vec3 end = l.lightBeams[std::size_t(i - 1)]->transform().children()[0]->position();
        EXPECT_NEAR(beam->transform().position().x, end.x, 1e-4);
        EXPECT_NEAR(beam->transform().position().y, end.y, 1e-4);
    }
}

TEST_F(ArcheryWeapons, RainAndFireKillWithTheirOwnSplashes) {
    for (int weapon : {8, 10}) {
        own({{weapon, 5}});
        quietLoad();
        pause().isPaused = true;
        // Where the first drop or flame will pass: under the whole sky for the rain, in the first
        // flame's jet for the fire.
        std::vector<const bool*> devils;
        if (weapon == 8)
            for (int i = 0; i < 8; ++i) devils.push_back(watch(devilAt(1 + i, 1 + float(i), 0)));
        else
            devils.push_back(watch(devilAt(3, 4, 4)));
        release(weapon);
        auto killed = [&] {
            int n = 0;
            for (const bool* d : devils) n += alive(d) ? 0 : 1;
            return n;
        };
        ASSERT_TRUE(runUntil([&] { return killed() > 0; }, 300)) << weapon;
        const std::string splash = weapon == 8 ? "WaterSpot (copy)" : "FireSpot (copy)";
        EXPECT_EQ(int(shownNamed(splash).size()), killed()) << "its own splash";
        EXPECT_TRUE(shownNamed("BloodSpot (copy)").empty());
        EXPECT_GT(audio.playCount(weapon == 8 ? "rain" : "fire"), 0);
    }
}

}  // namespace

// Two storms at once (two icons were on screen): the sky stays the running one's until the last
// has ended, and only then do the camera and the background picture get their own colours back.
TEST_F(ArcheryWeapons, OverlappingStormsKeepTheSkyDarkUntilTheLastEnds) {
    struct Case {
        int first, firstLevel, second, secondLevel;
        Color lastSky;  // the colour of the weapon that ends last
    };
    const Case cases[] = {
        {7, 1, 8, 5, ArcherySky::kRainGrey},  // lightning (25 s) ends under the rain (40 s)
        {7, 5, 8, 1, ArcherySky::kBlack},     // the rain (20 s) ends inside the lightning (45 s)
        {10, 1, 7, 5, ArcherySky::kBlack},    // fire, then lightning: both black
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.first) + " then " + std::to_string(c.second));
        own({{c.first, c.firstLevel}, {c.second, c.secondLevel}});
        quietLoad();
        Camera& cam = *find("Main Camera")->getComponent<Camera>();
        SpriteRenderer& picture = *find("background0")->getComponent<SpriteRenderer>();
        const Color own = picture.color();
        GameObject& a = release(c.first);
        frames(100, 0.02);
        GameObject& b = release(c.second);
        EXPECT_FALSE(pause().canGameOver);
        const bool* aGone = watch(a);
        const bool* bGone = watch(b);
        int tailFrames = 0;
        bool brightUnderAStorm = false, otherColour = false;
        for (double t = 0; !(*aGone && *bGone) && t < 60; t += 0.02) {
            frame(0.02);
            if (*aGone != *bGone) {
                ++tailFrames;
                const Color now = cam.backgroundColor;
                brightUnderAStorm = brightUnderAStorm || now == Archery::kSkyColor;
                otherColour = otherColour || !(now == c.lastSky || now == ArcherySky::kWhite);
                EXPECT_FALSE(pause().canGameOver) << "one weapon still runs";
            }
        }
        ASSERT_TRUE(*aGone && *bGone);
        EXPECT_GT(tailFrames, 100) << "the case must leave one weapon running alone for a while";
        EXPECT_FALSE(brightUnderAStorm) << "the sky came back while a storm still ran";
        EXPECT_FALSE(otherColour) << "the running storm's own sky shows";
        EXPECT_TRUE(cam.backgroundColor == Archery::kSkyColor) << "the sky exactly as it was";
        EXPECT_TRUE(picture.color() == own) << "the background's own colours, not a darkened copy";
        frame();
        EXPECT_TRUE(pause().canGameOver);
    }
}

// The samples of a sound as the build wrote it (16-bit mono PCM), full scale 1; empty when the
// file is missing or is not such a file.
std::vector<double> builtSamples(const std::string& clip) {
    std::ifstream in(std::string(TVM_ASSET_DIR) + "/sounds/" + clip + ".wav", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    const std::size_t data = all.find("data");
    if (all.compare(0, 4, "RIFF") != 0 || all.find("WAVEfmt ") != 8 || data == std::string::npos) return out;
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(all[at])) | unsigned(std::uint8_t(all[at + 1])) << 8;
    };
    if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16) return out;  // PCM, mono, 16 bits
    for (std::size_t i = data + 8; i + 1 < all.size(); i += 2) out.push_back(std::int16_t(u16(i)) / 32768.0);
    return out;
}

// Every weapon but the quiver is heard while it works: its sound starts after its release, a
// looping one stops when the weapon ends, nothing of it plays once the weapon is gone, and nothing
// at all with the sound switched off. The sound it plays is a real, audible recording.
TEST_F(ArcheryWeapons, EachWeaponIsHeardForItsTimeAndOnlyWithTheSoundOn) {
    struct Case {
        int weapon;
        std::string clip;
        bool loops;
    };
    // What each weapon must sound like is written here, apart from the catalogue, so a row that
    // names another weapon's clip or loops when it should not is caught; and every weapon the
    // catalogue gives a sound has its line.
    const Case cases[] = {{1, "weapon_discus", true}, {2, "weapon_lance", false},  {4, "weapon_mace", false},
                          {5, "weapon_sword", false}, {6, "weapon_shower", false}, {7, "lightning", false},
                          {8, "rain", true},          {9, "weapon_axes", false},   {10, "fire", false}};
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons) {
        if (!*w.soundObject) continue;
        const auto line = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) { return c.weapon == w.number; });
        ASSERT_NE(line, std::end(cases)) << "weapon " << w.number << " has a sound but no line here";
        EXPECT_EQ(line->clip, w.soundClip) << "weapon " << w.number;
        EXPECT_EQ(line->loops, w.soundLoops) << "weapon " << w.number;
    }
    constexpr double kStep = 1.0 / 30;
    for (const Case& c : cases)
        for (int soundOn : {1, 0}) {
            SCOPED_TRACE("weapon " + std::to_string(c.weapon) + (soundOn ? " sound on" : " sound off"));
            own({{c.weapon, 5}});
            store.write("isSoundOn", soundOn);
            load(7);
            weaponLauncher().setEnabled(false);
            frames(150, kStep);  // devils up, for the maces to follow
            audio.clearEvents();
            const long released = engine.frameCount();
            const bool* gone = watch(release(c.weapon));
            for (int i = 0; i < 50 * 30 && alive(gone); ++i) frame(kStep);
            ASSERT_FALSE(alive(gone));
            const long ended = engine.frameCount();
            frames(60, kStep);
            std::vector<AudioEvent> plays, stops;
            for (const AudioEvent& e : audio.events())
                if (e.name == c.clip) (e.kind == AudioEvent::Kind::Play ? plays : stops).push_back(e);
            if (!soundOn) {
                EXPECT_TRUE(plays.empty());
                continue;
            }
            ASSERT_FALSE(plays.empty());
            EXPECT_GE(plays.front().frame, released);
            EXPECT_LE(plays.back().frame, ended) << "nothing of it plays after its end";
            EXPECT_EQ(plays.front().loop, c.loops);
            if (c.loops) {
                EXPECT_EQ(plays.size(), 1u);
                ASSERT_EQ(stops.size(), 1u);
                EXPECT_EQ(stops[0].handle, plays[0].handle);
                EXPECT_EQ(stops[0].frame, ended) << "stopped as the weapon ends";
                EXPECT_FALSE(audio.isPlaying(plays[0].handle));
            }
            const std::vector<double> samples = builtSamples(c.clip);
            ASSERT_GT(samples.size(), 22050u / 10) << c.clip << ": a tenth of a second at least";
            double energy = 0, peak = 0;
            for (double v : samples) {
                energy += v * v;
                peak = std::max(peak, std::abs(v));
            }
            EXPECT_GT(std::sqrt(energy / double(samples.size())), 0.01) << c.clip << " is audible, not silence";
            EXPECT_LT(peak, 1.0) << c.clip << " does not clip";
        }
}

namespace {

// Each weapon at each level in a game as it is played: devils rising from where the launcher
// sends them, the weapon released by an arrow through its icon once the river is full, and no
// arrow shot. A weapon bought to kill must kill by itself well within its time.
class ArcheryWeaponsInPlay : public ArcheryWeapons {
protected:
    /// Seconds of play before the release: every devil then in view came up from the launcher.
    static constexpr double kWarmUpSec = 14;

    /// Plays weapon n at level L from its icon; the seconds until its first kill (-1: none in its time).
    double secondsToFirstKill(int n, int level, std::uint32_t seed) {
        own({{n, level}});
        load(seed);
        weaponLauncher().setEnabled(false);
        frames(int(kWarmUpSec / kDt));
        if (devilsInPlay().empty()) {
            ADD_FAILURE() << "no devils came up";
            return -1;
        }
        GameObject* original = find("weapon" + std::to_string(n - 1));
        if (!original) {
            ADD_FAILURE() << "no icon for weapon " << n;
            return -1;
        }
        GameObject& icon = engine.scene().instantiate(*original);
        icon.setActive(true);
        frame(0);
        const int before = std::stoi(text("TovinScore"));
        icon.getComponent<Weapon_fly>()->onTriggerEnter(*find("tovinarrow"));
        frame(0);
        ArcheryWeapon* weapon = nullptr;
        for (ArcheryWeapon* w : engine.scene().componentsOf<ArcheryWeapon>())
            if (w->gameObject().activeInHierarchy()) weapon = w;
        if (!weapon) {
            ADD_FAILURE() << "the icon released no weapon";
            return -1;
        }
        const double lifeSec = weapon->activeTime;
        const bool* gone = watch(weapon->gameObject());
        double t = 0;
        while (alive(gone) && t < lifeSec + 1 && std::stoi(text("TovinScore")) == before) {
            frame();
            t += kDt;
        }
        return std::stoi(text("TovinScore")) > before ? t : -1;
    }
};

TEST_F(ArcheryWeaponsInPlay, EveryKillingWeaponKillsAtEveryLevel) {
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons) {
        if (w.build == &W3_tunira::buildTemplate) continue;  // the quiver only adds arrows
        const int n = w.number;
        for (int level = 1; level <= 5; ++level) {
            SCOPED_TRACE("weapon " + std::to_string(n) + " at level " + std::to_string(level));
            EXPECT_GE(secondsToFirstKill(n, level, std::uint32_t(7 + n * 5 + level)), 0)
                << "killed nothing in its whole time";
        }
    }
}

}  // namespace
