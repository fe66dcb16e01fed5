/*
 * Sends a pressed power arrow's button name through the scene's connectionDone; with no such
 * object, nothing is sent.
 */
#include "lan/hostnet_powerArrow.h"

#include "lan/HostnetMessages.h"
#include "lan/connectionDone.h"
#include "platform/core/Scene.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

void hostnet_powerArrow::sendPress(const std::string& name) {
    if (auto* player = scene().findComponent<connectionDone>()) {
        NetWriter w;
        HostnetArguments::writeText(w, name);
        player->send(HostnetMessage::SendButtonPressed, w);
    }
}

}  // namespace tvm
