#pragma once
// The local-network layer's pieces on a replay's tape (see NetworkTape): each event that reached
// the game, and each answer of a call whose result the game acted on (hosting, connecting,
// announcing, listening). A piece starts with its tag; reading one checks every length against
// what is left, since a replay file is as untrusted as a peer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/lan/LanTransport.h"

namespace tvm {

class LanTape {
public:
    static constexpr char kEvent = 'E';
    static constexpr char kHost = 'H';
    static constexpr char kConnect = 'C';
    static constexpr char kAnnounce = 'A';
    static constexpr char kListen = 'L';

    /// A call's answer: whether it worked, its number (the port hosted on, the connection's id), and why not.
    struct Answer {
        bool ok = false;
        std::uint64_t value = 0;
        std::string error;
    };

    /// The piece of an event.
    static std::string event(const LanEvent& e);
    /// An event's piece read back; nothing when it is not a whole, well-formed one.
    static std::optional<LanEvent> readEvent(std::string_view piece);
    /// The piece of a call's answer, under its call's tag.
    static std::string answer(char tag, const Answer& a);
    /// An answer's piece read back; nothing when it is not a whole, well-formed one.
    static std::optional<Answer> readAnswer(std::string_view piece);
};

}  // namespace tvm
