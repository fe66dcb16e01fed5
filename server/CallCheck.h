#pragma once
// Checks a relayed call for the limits by walking its bytes, without building it: the server only
// passes a call on, so it needs its wire to be sound and its sizes, not its values. What it accepts
// and refuses is exactly what the full parse of a ClientMessage holding the call would (the same
// field rules, nesting depth and text encoding), which the room fuzz target checks.

#include <cstddef>
#include <string_view>

namespace tvm::rooms {

struct CallCheck {
    /// False when the full parse would refuse the call's bytes; the sizes below are then not set.
    bool wellFormed = false;
    /// Bytes of the method's name (the last one on the wire, as the parse keeps).
    std::size_t methodSize = 0;
    std::size_t args = 0;
    /// Bytes of the longest text argument (0 when there is none).
    std::size_t longestText = 0;

    /// The call's bytes when a ClientMessage's body is its call field alone (as the game writes
    /// it): the tag, the length, and the call to the body's end, read by the parse's rules.
    static bool wholeCall(std::string_view body, std::string_view& call);
    /// Walks the bytes of a Call that is the call field of a ClientMessage.
    static CallCheck of(std::string_view call);
    /// True when the call keeps to the limits on its method, arguments and texts.
    bool withinLimits() const;
};

}  // namespace tvm::rooms
