#pragma once
// Carried on an object that outlives one load of the online scene: a duel that was lost for good
// takes its player back to a fresh lobby under the same name, and the lobby says why.

#include <string>

#include "platform/core/Component.h"

namespace tvm {

class RoomnetLobbyReturn : public Component {
    TVM_COMPONENT_UNIQUE(RoomnetLobbyReturn)
public:
    /// The object's name, found by the next scene.
    static constexpr const char* kObjectName = "RoomnetLobbyReturn";
    /// The name the player had typed.
    std::string playerName;
};

}  // namespace tvm
