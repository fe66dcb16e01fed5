#pragma once
// The sky colours the storm weapons use: the scene's camera background is set to one of these
// while they last and put back to the sky colour exactly when they end.

#include "platform/core/Color.h"

namespace tvm {

struct ArcherySky {
    /// The night of lightning and fire.
    static constexpr Color kBlack{0, 0, 0, 1};
    /// A flash.
    static constexpr Color kWhite{1, 1, 1, 1};
    /// The grey of rain: red 134, green 133, blue 116.
    static constexpr Color kRainGrey{0.5254902f, 0.52156866f, 0.45490196f, 1};
};

}  // namespace tvm
