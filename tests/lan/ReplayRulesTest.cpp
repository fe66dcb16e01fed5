#include <gtest/gtest.h>

#include <vector>

#include "duel/ReplayRules.h"

namespace tvm {
namespace {

TEST(ReplayRules, AReplayedArrowLandsOncePastThePointOrBelowIt) {
    struct Case {
        DuelSide side;
        double x, y;
        bool reached;
    };
    // The landing point is (5.9, -2.7): Murak's body as Tovin's arrow struck it.
    const std::vector<Case> cases{
        {DuelSide::Tovin, 5.0, 1.0, false},                                        // still short of it and above it
        {DuelSide::Tovin, 5.9, 1.0, true},                                         // across it
        {DuelSide::Tovin, 0.0, -2.7, true},                                        // down at its height
        {DuelSide::Tovin, 0.0, -2.69, false}, {DuelSide::Murak, 6.5, 1.0, false},  // Murak's arrow flies the other way
        {DuelSide::Murak, 5.9, 1.0, true},    {DuelSide::Murak, -3.0, 0.0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplayRules::reachedReportedPoint(c.side, c.x, c.y, 5.9, -2.7), c.reached)
            << int(c.side) << " at " << c.x << ", " << c.y;
}

TEST(ReplayRules, OnlyTheFourLandingTagsEndAFlight) {
    for (const char* tag : {"Body", "WaterLine", "Stone", "Boundary"}) EXPECT_TRUE(ReplayRules::isLandingTag(tag));
    for (const char* tag : {"Empty", "", "Untagged", "body", "Ground"}) EXPECT_FALSE(ReplayRules::isLandingTag(tag));
}

}  // namespace
}  // namespace tvm
