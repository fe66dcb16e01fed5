/*
 * Hands a power-arrow press to the connection's player object; with none in the scene, nothing is
 * sent.
 */
#include "lan/hostnet_powerArrow.h"

#include "lan/connectionDone.h"
#include "platform/core/Scene.h"

namespace tvm {

void hostnet_powerArrow::sendPress(const std::string& name) {
    if (auto* player = scene().findComponent<connectionDone>()) {
        player->send(DuelMessages::SendButtonPressed, name);
    }
}

}  // namespace tvm
