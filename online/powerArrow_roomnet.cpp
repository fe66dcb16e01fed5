#include "online/powerArrow_roomnet.h"

#include "duel/NetDuelChecks.h"
#include "online/myRoomnetScript.h"
#include "platform/core/Scene.h"

namespace tvm {

void powerArrow_roomnet::sendPress(const std::string& name) {
    if (auto* rooms = scene().findComponent<myRoomnetScript>())
        rooms->roomClient().call(viewId, "sendButtonPressed", {name});
}

bool powerArrow_roomnet::receive(const std::string& method, const std::vector<rooms::CallArg>& args) {
    if (method != "sendButtonPressed" || args.size() != 1 || !std::holds_alternative<std::string>(args[0]))
        return false;
    const std::string& id = std::get<std::string>(args[0]);
    if (!NetDuelChecks::powerButton(id)) return false;
    whichButtonPressed = id;
    return true;
}

}  // namespace tvm
