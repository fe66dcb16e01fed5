#pragma once
// The layout of a replay file that its writer and its reader share: the magic bytes, the event
// that ends the events, the flags of an input event, and when a position is written as steps.

#include <cmath>
#include <cstdint>

#include "platform/core/Vec2.h"

namespace tvm::ReplayFormat {

inline constexpr char kMagic[8] = {'T', 'V', 'M', 'R', 'E', 'P', 'L', 'Y'};
inline constexpr std::uint8_t kEndOfEvents = 0;

// An input event's state flags, then which positions follow and how.
enum InputBits : std::uint8_t {
    kHeld = 1,
    kPressed = 2,
    kReleased = 4,
    kDown = 8,
    kBack = 16,
    kFocusChange = 32,
    kFocusGained = 64,
};
enum PositionBits : std::uint8_t {
    kPositionWhole = 1,  // both coordinates whole numbers: varint steps from the last ones
    kPositionExact = 2,  // 32-bit floats as they were
    kPressWhole = 4,
    kPressExact = 8,
};

/// Whether a position is written as steps: whole pixels, within a million of the origin.
inline bool whole(Vec2 p) {
    return std::floor(p.x) == p.x && std::floor(p.y) == p.y && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}

}  // namespace tvm::ReplayFormat
