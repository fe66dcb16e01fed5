/*
 * Fixed seeds make these checks repeatable: they pin the bounds of both range overloads, and show
 * that a seed together with a count of draws is enough to resume a sequence.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

using namespace tvm;

TEST(Random, IntegersStayInTheHalfOpenRangeAndRealsInTheClosedOne) {
    Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.range(-8, 8);
        ASSERT_GE(v, -8);
        ASSERT_LT(v, 8);
        sawLow |= v == -8;
        sawHigh |= v == 7;
        float f = r.range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    // 16 integers over 20000 draws come up about 1250 times each, so an end never seen means a
    // wrong bound.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RestoringTheSeedAndTheDrawsCountedGoesOnFromTheSamePlace) {
    Random a(11);
    for (int i = 0; i < 37; ++i) a.range(0, 100);
    // Real draws are mixed in because draws() must account for both kinds, or b would resume at
    // the wrong place.
    for (int i = 0; i < 5; ++i) a.range(0.f, 1.f);
    EXPECT_EQ(a.lastSeed(), 11u);
    Random b;
    b.restore(a.lastSeed(), a.draws());
    EXPECT_EQ(b.draws(), a.draws());
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.range(-1000, 1000), b.range(-1000, 1000)) << i;
    a.seed(3);
    EXPECT_EQ(a.draws(), 0u);
}
