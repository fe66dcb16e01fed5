#pragma once
// Where a networked game's traffic is kept for its replay: while a game is recorded, each network
// layer hands over, piece by piece, what reached the game (and what its calls answered) in the
// layer's own encoding; while a replay plays, the layers take those pieces back in the frames
// they came in, and open, send and start nothing. A platform service (Engine::service), absent
// when neither records nor plays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvm {

class NetworkTape {
public:
    /// The network layers, each with its own pieces.
    enum class Channel : std::uint8_t { LocalNetwork = 1, Rooms = 2 };

    virtual ~NetworkTape() = default;
    /// Whether the layers play from the tape instead of the network.
    virtual bool playing() const = 0;
    /// Recording: keeps a piece that came through channel in this frame (nothing while no game is recorded).
    virtual void record(Channel channel, std::string_view piece) = 0;
    /// Playing: the next piece kept on channel for this frame when it starts with tag (it is then
    /// taken), or nothing.
    virtual std::optional<std::string> play(Channel channel, char tag) = 0;
    /// Playing: the replay asked the layer for something the game did not ask for when it was
    /// recorded (logged once a replay: from here on it may differ from the game).
    virtual void strayed(Channel channel, std::string_view what) = 0;
};

}  // namespace tvm
