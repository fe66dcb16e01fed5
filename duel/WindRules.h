#pragma once
// The wind drawn after every shot: an integer from -8 to 7 (0 when wind is off), shown by the
// wind bar's length and the direction mark's mirroring.

#include "platform/core/Vec3.h"

namespace tvm {

class Random;

class WindRules {
public:
    /// A new wind: uniform in -8..7 when wind is on, else 0.
    static int draw(bool windOn, Random& random);
    /// The wind bar's scale: (3.5 w + 24 sign(w), 50, 1), or nothing at all for no wind.
    static Vec3 barScale(int wind);
    /// The direction mark's scale: (sign(w), 1, 1), or nothing at all for no wind.
    static Vec3 markScale(int wind);
    /// The wind a bar of that scale shows (the inverse of barScale; 0 for a bar scaled to nothing).
    static int windOfBar(Vec3 barScale);
};

}  // namespace tvm
