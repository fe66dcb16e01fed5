// The archery scene's pure rules: the devil number read back from a copy's name, and the launch.

#include <gtest/gtest.h>

#include <climits>

#include "archery/ArcheryAimRules.h"
#include "archery/BonusRules.h"

using namespace tvm;

TEST(ArcheryRules, DevilNumbersComeOnlyFromCopyNamesOfThirteenOrFourteenCharacters) {
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {
        {"devil5 (copy)", 5},
        {"devil1 (copy)", 1},
        {"devil13 (copy)", 13},
        {"devil35 (copy)", 35},
        {"devil5", 0},
        {"devil13", 0},
        {"devil135 (copy)", 0},
        {"devil5 (copy) (copy)", 0},
        {"Devil5 (copy)", 0},
        {"weapon5 (copy)", 0},
        {"", 0},
        // The length rule alone would read letters as digits; such names are no devil.
        {"dragonX (copy)", 0},
        {"devilX (copy)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BonusRules::devilNumber(c.name), c.number) << c.name;
}

TEST(ArcheryRules, LaunchSpeedAndTurnRateFollowThePullsWithoutWind) {
    struct Case {
        double releaseX, releaseY;
        double speed;
    };
    const Case cases[] = {
        {209, 289, 10 + 1 / (1.0 / 14 + 1)},     // the smallest pulls: just above the lower clamp
        {150, 289.9, 10 + 60 / (0.1 / 14 + 1)},  // near the top the speed is about 10 + the pull
        {120, 289.9, 99.36},                     // a pull of 90 comes close to the clamp ...
        {11, 289.9, 100},                        // ... and a larger one is held at 100
        {11, 11, 10 + 199 / (279.0 / 14 + 1)},   // the largest vertical pull: divisor about 21
    };
    for (const Case& c : cases) {
        const double pullX = 210 - c.releaseX, pullY = 290 - c.releaseY;
        const double speed = ArcheryAimRules::launchSpeed(pullX, pullY);
        EXPECT_NEAR(speed, c.speed, 0.01) << c.releaseX << "," << c.releaseY;
        EXPECT_GE(speed, 10);
        EXPECT_LE(speed, 100);
        EXPECT_NEAR(ArcheryAimRules::turnRate(c.releaseY, speed), (c.releaseY - 290) / (speed * 10), 1e-12);
        EXPECT_LT(ArcheryAimRules::turnRate(c.releaseY, speed), 0);
    }
    EXPECT_NEAR(ArcheryAimRules::launchSpeed(199, 279), 19.5, 0.01) << "the most a steep shot gets";
}

TEST(ArcheryRules, AdditionsHoldAtTheLargestStoredInteger) {
    EXPECT_EQ(BonusRules::saturatingAdd(20, 250), 270);
    EXPECT_EQ(BonusRules::saturatingAdd(INT_MAX - 5, 250), INT_MAX);
    EXPECT_EQ(BonusRules::saturatingAdd(INT_MIN + 1, -5), INT_MIN);
}
