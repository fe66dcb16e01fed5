/*
 * Carries power-button presses between the two phones: a local press goes out as a room call under
 * viewId, and a received one reaches whichButtonPressed only if an id can be taken and powerButton
 * accepts it.
 */
#include "online/powerArrow_roomnet.h"

#include "duel/NetDuelChecks.h"
#include "online/RoomCallArguments.h"
#include "online/myRoomnetScript.h"
#include "platform/core/Scene.h"

namespace tvm {

void powerArrow_roomnet::sendPress(const std::string& name) {
    if (auto* rooms = requiredComponent<myRoomnetScript>("myRoomnetScript"))
        RoomCallArguments::call(rooms->roomClient(), viewId, DuelMessages::SendButtonPressed, name);
}

bool powerArrow_roomnet::receive(const std::string& method, const std::vector<rooms::CallArg>& args) {
    const auto id = RoomCallArguments::take(DuelMessages::SendButtonPressed, method, args);
    if (!id || !NetDuelChecks::powerButton(*id)) return false;
    whichButtonPressed = *id;
    return true;
}

}  // namespace tvm
