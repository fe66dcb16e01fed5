#pragma once
// The power arrows of the online duel: a press is sent as the catalogue's button call to the same
// object on the other phone.

#include <cstdint>
#include <vector>

#include "duel/NetDuelPowerArrows.h"
#include "platform/rooms/RoomClient.h"

namespace tvm {

class powerArrow_roomnet : public NetDuelPowerArrows {
    TVM_COMPONENT_UNIQUE(powerArrow_roomnet)
public:
    /// The identity that calls to this object carry on both phones (scene data).
    std::uint32_t viewId = 2;

    /// Stores a press of the other phone; false for anything but a known button id.
    bool receive(const std::string& method, const std::vector<rooms::CallArg>& args);

protected:
    void sendPress(const std::string& name) override;
};

}  // namespace tvm
