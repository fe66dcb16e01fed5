#pragma once
// Aiming in the archery game the way a player judges it: the arrow's flight traced with the
// game's own aiming and flight rules at 60 frames a second on a 1067 x 600 screen, to find a
// release point and a moment whose arrow meets a rising weapon icon.

#include <optional>
#include <vector>

namespace tvm {

class ArcheryAim {
public:
    struct Point {
        double x, y;
    };
    struct Aim {
        int px = 0, py = 0;
        int releaseFrame = 0;  // the frame of the release ("up"); the press is the frame before
        int meetFrame = 0;     // the frame after which the arrow's point is at the icon
        int landFrame = 0;     // about when the arrow lands
    };

    /// Where the arrow's point is in each frame of a flight released at pixel (px, py), as the
    /// game places it: entry 0 is the release frame. It ends where the arrow lands.
    static std::vector<Point> arrowPath(int px, int py);
    /// A release that puts the arrow's point on the icon (seen at x, height y after frame seenAt)
    /// while the icon is well inside the view, with the arrow slow enough there to touch it in a
    /// whole frame.
    static std::optional<Aim> aimAt(double iconX, double iconY, int seenAt);
};

}  // namespace tvm
