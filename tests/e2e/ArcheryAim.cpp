/*
 * Traces an arrow's flight frame by frame with the game's rules, then searches a grid of release
 * pixels for an arrow whose point meets a rising icon. aimAt calls arrowPath for each pixel and
 * reads an index in the returned path as the number of frames since the release. The time step,
 * screen size and scenery limits therefore have to match the game being driven, or the frames
 * returned will be wrong.
 */
#include "tests/e2e/ArcheryAim.h"

#include <cmath>
#include <cstddef>

#include "archery/ArcheryAimRules.h"
#include "duel/AimRules.h"
#include "duel/ArrowFlight.h"
#include "duel/BowTables.h"

namespace tvm {
namespace {

constexpr double kDt = 0.0166666667;
constexpr int kScreenW = 1067, kScreenH = 600;
// The icon rises at 1.5 units a second; the arrow's point is 0.55 ahead of its centre.
constexpr double kIconRise = 1.5;
constexpr double kArrowHead = 0.55;
// Tovin's bank ends at x = -4.3 with its top at -3.7; the river's surface is at -4.3; the wall on
// the right stands at x = 12.
constexpr double kBankTop = -3.7, kBankEdge = -4.3, kRiver = -4.3, kRightWall = 12;

}  // namespace

std::vector<ArcheryAim::Point> ArcheryAim::arrowPath(int px, int py) {
    const DuelSide side = DuelSide::Tovin;
    const double pullX = AimRules::horizontalPull(side, px), pullY = AimRules::verticalPull(py);
    // The horizontal pull picks the table entry for the starting offsets, the vertical pull the
    // one for the heading and for the position given to each step.
    const auto draw = std::size_t(AimRules::drawFrame(pullX));
    const auto body = std::size_t(AimRules::bodyFrame(pullY));
    double vx = AimRules::firstOffset(BowTables::tovin_arrowXposition[draw], 16, kScreenW);
    double vy = AimRules::firstOffset(BowTables::tovin_arrowYposition[draw], 10, kScreenH);
    double heading = AimRules::heading(side, int(body));
    const double speed = ArcheryAimRules::launchSpeed(pullX, pullY);
    const double dangle = ArcheryAimRules::turnRate(py, speed);
    std::vector<Point> path;
    // At most 600 frames, ten seconds of flight. vx, vy and heading carry the flight from one step
    // to the next; nothing else changes between passes.
    for (int m = 0; m < 600; ++m) {
        const ArrowFlight::Placement p =
            ArrowFlight::step(side, BowTables::tovin_arrowXposition[body], BowTables::tovin_arrowYposition[body], vx,
                              vy, heading, speed, dangle, kDt);
        const double rad = p.degrees / AimRules::kRadToDeg;
        const Point head{p.x + kArrowHead * std::cos(rad), p.y + kArrowHead * std::sin(rad)};
        // Left of x = -4.3 the ground is the bank top at -3.7, elsewhere the river at -4.3. The
        // landing point is not stored, so the path's size is the index of the landing frame.
        const bool landed = head.y < kRiver || (head.x < kBankEdge && head.y < kBankTop) || head.x > kRightWall;
        if (landed) break;
        path.push_back(head);
    }
    return path;
}

std::optional<ArcheryAim::Aim> ArcheryAim::aimAt(double iconX, double iconY, int seenAt) {
    std::optional<Aim> best;
    // The starting value is also the tolerance: with no miss under 0.15 the result stays empty. On
    // a tie the earlier pixel wins.
    double bestMiss = 0.15;
    for (int py = 20; py <= 285; py += 5)
        for (int px = 15; px <= 205; px += 5) {
            const std::vector<Point> path = arrowPath(px, py);
            for (std::size_t m = 1; m < path.size(); ++m) {
                const Point h = path[m];
                if (h.y < -2.5 || h.y > 2.5) continue;
                if (std::hypot(h.x - path[m - 1].x, h.y - path[m - 1].y) > 0.4) continue;
                // The icon climbs 0.025 a frame. Seen at height -1 after frame 100, it reaches
                // height 1 in 80 frames, so meet is 180; with m = 40 the release is frame 140. A
                // point far enough below the icon gives a meet before seenAt, which the next check
                // rejects.
                const int meet = seenAt + int(std::lround((h.y - iconY) / (kIconRise * kDt)));
                const int release = meet - int(m);
                if (release < seenAt + 30) continue;
                // Rounding to whole frames moves the icon slightly off h.y, so the miss is
                // measured from its height at that frame.
                const double iconAtMeet = iconY + kIconRise * kDt * (meet - seenAt);
                const double miss = std::hypot(h.x - iconX, h.y - iconAtMeet);
                if (miss < bestMiss) {
                    bestMiss = miss;
                    best = Aim{px, py, release, meet, release + int(path.size())};
                }
            }
        }
    return best;
}

}  // namespace tvm
