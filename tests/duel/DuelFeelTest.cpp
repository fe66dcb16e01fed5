// How the duel feels: which sounds a shot and a win make, the struck archer's flinch, the life
// bar's draining trail, and the levels of the generated sounds when they play together.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "duel/ArrowTrail.h"
#include "duel/HitFlinch.h"
#include "duel/HitImpact.h"
#include "duel/LifeBarTrail.h"
#include "duel/WindGauge.h"
#include "duel/WindRules.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "tests/duel/DuelFixture.h"

using namespace tvm;

namespace {

class DuelFeel : public DuelFixture {
protected:
    void contact(DuelArrowScript& arrow, const std::string& object, Vec2 at) {
        ctrl().turn = 0;
        arrow.onCollisionEnter(Collision{find(object), at, true});
    }
    bool anyShown(const std::string& prefix) {
        for (int k = 0; k < BowTables::kBodyFrames; ++k)
            if (shown(prefix + BowTables::bodySuffix(k))) return true;
        return false;
    }
};

// A release from Tovin's zone that the expert's own shot mirrors: with the wind off it strikes
// Murak's body.
constexpr double kHitX = 108, kHitY = 100;

TEST_F(DuelFeel, EachShotSoundsItsReleaseOnceAndAPowerArrowAddsItsOwn) {
    struct Case {
        int soundOn;
        int arrowType;  // the power arrow chosen before the shot, 0 for none
        int twangs, powerSounds;
    };
    const Case cases[] = {{1, 0, 1, 0}, {1, 2, 1, 1}, {0, 3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << ", arrow type " << c.arrowType);
        store.write("isSoundOn", c.soundOn);
        load();
        frame();
        if (c.arrowType > 0) power().invoke("tovinarrow" + std::to_string(c.arrowType) + "_pressed");
        audio.clearEvents();
        shoot(kHitX, kHitY);
        ASSERT_TRUE(ctrl().tovinshoot);
        ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; }, 600));
        EXPECT_EQ(audio.playCount("arrow_cast"), c.twangs);
        EXPECT_EQ(audio.playCount("power_arrow"), c.powerSounds);
        EXPECT_EQ(audio.playCount("arrow_hit"), c.soundOn) << "the shot was meant to strike Murak";
    }
}

TEST_F(DuelFeel, APlayersWinSoundsTheVictoryAndTheComputersTheGameOver) {
    struct Case {
        bool twoPlayers;
        bool murakWins;
        const char* tune;
    };
    const Case cases[] = {{false, false, "victory"}, {false, true, "game_over"}, {true, true, "victory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tune) + (c.twoPlayers ? " two players" : " computer"));
        store.write("isDoublePlayer", c.twoPlayers ? 1 : 0);
        load();
        frame();
        audio.clearEvents();
        if (c.murakWins) {
            murakHits().murakPoint = 9;
            contact(murakHits(), "TovinBody", {-6, -2.5f});
        } else {
            tovinHits().tovinPoint = 9;
            contact(tovinHits(), "MurakBody", {6, -2.5f});
        }
        EXPECT_EQ(audio.playCount(c.tune), 1);
        EXPECT_EQ(audio.playCount("victory") + audio.playCount("game_over"), 1);
    }
}

TEST_F(DuelFeel, TheStruckArcherFlinchesThenTheComputersAimShows) {
    load();
    frame();
    shoot(kHitX, kHitY);
    ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }, 600));
    auto& flinch = *find("Murak")->getComponent<HitFlinch>();
    // The computer already lowers its aim, but the flinch stands in for its pose.
    EXPECT_TRUE(shown("murakflinch"));
    EXPECT_FALSE(shown("murakidle"));
    EXPECT_FALSE(anyShown("murak"));
    EXPECT_FALSE(shown("tovinflinch"));
    frames(int(flinch.holdSec / kDt) + 2);
    EXPECT_FALSE(shown("murakflinch"));
    EXPECT_TRUE(anyShown("murak")) << "the computer's lowering pose shows once the flinch is over";
    EXPECT_FALSE(shown("murakidle"));
}

// A flying arrow draws a streak behind it in the colour of its look, each power arrow its own and
// wider than the plain one's; the streak goes when the arrow lands.
TEST_F(DuelFeel, AFlyingArrowTrailsAStreakOfItsOwnLook) {
    std::vector<Color> colours;
    std::vector<float> widths;
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE(type);
        load();
        frame();
        if (type > 0) power().invoke("tovinarrow" + std::to_string(type) + "_pressed");
        GameObject* streak = find("tovinarrowTrailStreak");
        ASSERT_NE(streak, nullptr);
        EXPECT_FALSE(streak->activeInHierarchy()) << "no streak before the shot";
        shoot(kHitX, kHitY);
        frames(10);
        ASSERT_TRUE(ctrl().tovinshoot);
        ASSERT_TRUE(streak->activeInHierarchy());
        EXPECT_GT(streak->transform().lossyScale().x * ArrowTrail::kPictureLength, 1.f)
            << "it spans the arrow's last steps";
        colours.push_back(streak->getComponent<SpriteRenderer>()->color());
        widths.push_back(streak->transform().lossyScale().y);
        ASSERT_TRUE(runUntil([&] { return ctrl().murakTurn; }, 600));
        frames(2);
        EXPECT_FALSE(streak->activeInHierarchy()) << "the streak goes with the flight";
    }
    for (std::size_t a = 0; a < colours.size(); ++a)
        for (std::size_t b = a + 1; b < colours.size(); ++b) EXPECT_NE(colours[a], colours[b]) << a << " and " << b;
    for (std::size_t t = 1; t < widths.size(); ++t) EXPECT_GT(widths[t], widths[0]);
}

// A hit has weight: a flash where it struck and a short shake of the camera, which comes back to
// exactly where it was; the hit number is drawn beside the struck archer, on the field's side.
TEST_F(DuelFeel, AHitFlashesShakesTheViewAndShowsItsNumberBesideTheTarget) {
    load();
    frame();
    GameObject& cam = *find("Main Camera");
    const Vec3 home = cam.transform().position();
    shoot(kHitX, kHitY);
    bool flashed = false, shook = false;
    ASSERT_TRUE(runUntil(
        [&] {
            flashed = flashed || shown("HitFlash");
            const Vec3 p = cam.transform().position();
            shook = shook || p.x != home.x || p.y != home.y;
            return ctrl().murakTurn;
        },
        600));
    frames(2);
    flashed = flashed || shown("HitFlash");
    EXPECT_TRUE(flashed);
    const auto* pop = find("HitPoint")->getComponent<TextRenderer>();
    EXPECT_LT(pop->offset().x, -0.5f) << "Murak was struck: his number goes to his left, over the field";
    frames(int(HitImpact::kShakeSec / kDt) + 2);
    shook = shook || cam.transform().position().x != home.x;
    EXPECT_TRUE(shook);
    EXPECT_EQ(cam.transform().position(), home);
    EXPECT_FALSE(shown("HitFlash"));
}

TEST_F(DuelFeel, TheLifeBarsTrailKeepsTheLostLifeAMomentThenDrainsToTheBar) {
    load();
    frame();
    contact(tovinHits(), "MurakBody", {6, -2.5f});
    auto& trail = *find("lifebar_murak_trail")->getComponent<LifeBarTrail>();
    const float bar = find("lifebar_murak")->transform().localScale().x;
    ASSERT_LT(bar, 428.f);
    frame();
    EXPECT_FLOAT_EQ(find("lifebar_murak_trail")->transform().localScale().x, 428.f);
    frames(int(trail.delaySec / kDt) + int(1.0 / kDt));
    EXPECT_FLOAT_EQ(find("lifebar_murak_trail")->transform().localScale().x, bar);
    // The opponent's bar and trail are untouched.
    EXPECT_FLOAT_EQ(find("lifebar_tovin_trail")->transform().localScale().x, 428.f);
}

// The generated sounds, read back as the build wrote them (16-bit mono).
std::vector<double> samplesOf(const std::string& name) {
    std::ifstream in(std::string(TVM_ASSET_DIR) + "/sounds/" + name + ".wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> out;
    const std::string all(bytes.begin(), bytes.end());
    const auto data = all.find("data");
    if (data == std::string::npos) return out;
    for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        const auto v =
            std::int16_t(std::uint16_t(std::uint8_t(bytes[i])) | std::uint16_t(std::uint8_t(bytes[i + 1])) << 8);
        out.push_back(v / 32768.0);
    }
    return out;
}

// The loudest sample of a laid over b, b starting at any moment while a sounds (1 ms steps).
double loudestMix(const std::vector<double>& a, const std::vector<double>& b) {
    double peak = 0;
    for (std::size_t offset = 0; offset < a.size(); offset += 44)
        for (std::size_t i = 0; i < b.size(); ++i) {
            const double v = (offset + i < a.size() ? a[offset + i] : 0) + b[i];
            peak = std::max(peak, std::abs(v));
        }
    return peak;
}

TEST(DuelSoundLevels, SoundsThatPlayTogetherStayBelowFullScale) {
    // First the one that starts earlier, then the one that may start during it.
    const std::pair<const char*, const char*> together[] = {
        {"arrow_cast", "power_arrow"}, {"arrow_cast", "arrow_hit"},  {"arrow_cast", "water_splash"},
        {"arrow_cast", "stone_hit"},   {"power_arrow", "arrow_hit"}, {"arrow_hit", "victory"},
        {"arrow_hit", "game_over"},    {"arrow_cast", "click"},      {"power_arrow", "click"},
    };
    for (const auto& [first, second] : together) {
        SCOPED_TRACE(std::string(first) + " + " + second);
        const auto a = samplesOf(first), b = samplesOf(second);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_LT(loudestMix(a, b), 0.98);
    }
    // A power arrow's release: the twang and the power sound start together, and the hit may come
    // while both still ring.
    auto release = samplesOf("arrow_cast");
    const auto powerSound = samplesOf("power_arrow");
    release.resize(std::max(release.size(), powerSound.size()), 0);
    for (std::size_t i = 0; i < powerSound.size(); ++i) release[i] += powerSound[i];
    EXPECT_LT(loudestMix(release, samplesOf("arrow_hit")), 0.98);
}

}  // namespace

// The wind reads without colour: its strength as a number at the tail of the arrow that points the
// way it blows, so the number sits on the side the wind comes from; no wind shows neither.
TEST_F(DuelFeel, TheWindShowsItsStrengthAsANumberAtTheTailOfItsArrow) {
    store.write("isWindOn", 1);
    load();
    frame();
    GameObject& bar = *find("windbar");
    GameObject& mark = *find("winddirection");
    GameObject& number = *find("windstrength");
    const struct {
        int wind;
        const char* text;
        int side;  // where the number is beside the arrow: -1 left, +1 right, 0 hidden
    } cases[] = {{3, "3", -1}, {-8, "8", 1}, {7, "7", -1}, {-1, "1", 1}, {0, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wind);
        // As every duel draws the wind: the bar's length and the mark's mirroring.
        bar.transform().setLocalScale(WindRules::barScale(c.wind));
        mark.transform().setLocalScale(WindRules::markScale(c.wind));
        frame();
        EXPECT_EQ(bar.getComponent<WindGauge>()->wind, c.wind);
        EXPECT_EQ(number.getComponent<TextRenderer>()->text(), c.text);
        const float dx = number.transform().position().x - mark.transform().position().x;
        if (c.side == 0) {
            EXPECT_EQ(number.transform().lossyScale().y, 0) << "hidden with the mark";
        } else {
            EXPECT_EQ(dx > 0 ? 1 : -1, c.side);
            EXPECT_GT(number.transform().lossyScale().y, 0);
        }
    }

    // A shot's landing draws the next wind, and the gauge shows it.
    shoot(kHitX, kHitY);
    ASSERT_TRUE(runUntil([&] { return !ctrl().tovinshoot; }, 600));
    frame();
    EXPECT_EQ(bar.getComponent<WindGauge>()->wind, ctrl().wind);
    EXPECT_EQ(number.getComponent<TextRenderer>()->text(),
              ctrl().wind == 0 ? "" : std::to_string(std::abs(ctrl().wind)));
}
