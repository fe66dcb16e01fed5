/*
 * Turns the duel's outgoing events into network messages. Each sender packs its values with
 * HostnetArguments and leaves the choice of command or client call to connectionDone; without a
 * player object it sends nothing.
 */
#include "lan/hostnet_sendVariable.h"

#include "lan/HostnetMessages.h"
#include "lan/connectionDone.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"
#include "platform/lan/NetWriter.h"

namespace tvm {

void hostnet_sendVariable::start() {
    NetDuelVariables::start();
    myDiscoveryCode = scene().findComponent<netDiscovery>();
}

// Searched for on each call rather than cached, because the player object is created by a factory
// and can destroy itself.
connectionDone* hostnet_sendVariable::player() const { return scene().findComponent<connectionDone>(); }

void hostnet_sendVariable::sendWindMessage(int newWind) {
    if (connectionDone* p = player()) {
        NetWriter w;
        HostnetArguments::writeWind(w, {newWind, true});
        p->send(HostnetMessage::WindSend, w);
    }
}

void hostnet_sendVariable::sendRestartMessage() {
    if (connectionDone* p = player()) {
        NetWriter w;
        HostnetArguments::writeInt(w, 2);
        p->send(HostnetMessage::RestartSend, w);
    }
}

void hostnet_sendVariable::sendPauseMessage(int code) {
    if (connectionDone* p = player()) {
        NetWriter w;
        // The receiver accepts 1, 2, -1 and -2 and refuses other codes.
        HostnetArguments::writeInt(w, code);
        p->send(HostnetMessage::PauseSend, w);
    }
}

void hostnet_sendVariable::sendAimMessage(float x, float y, int status) {
    if (connectionDone* p = player()) {
        NetWriter w;
        HostnetArguments::writeMouse(w, {x, y, status});
        p->send(HostnetMessage::SendMouseVars, w);
    }
}

void hostnet_sendVariable::sendLandingMessage() {
    if (connectionDone* p = player()) {
        NetWriter w;
        // Takes the totals as they stand, so the hit must be counted first; onCollisionEnter calls
        // bodyHit before it sets sendCollisionRPC.
        HostnetArguments::writeCollision(
            w, {float(SV_collX), float(SV_collY), objectName, tovinPoint, murakPoint, tovinScore, murakScore});
        p->send(HostnetMessage::SendCollisionPoint, w);
    }
}

}  // namespace tvm
