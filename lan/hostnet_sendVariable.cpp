/*
 * Puts the duel's wind, restart, pause, aim and landing messages on the connection's player
 * object, which picks command or client call by this phone's role. That object is looked up anew
 * for each message, and while the scene has none the message is dropped.
 */
#include "lan/hostnet_sendVariable.h"

#include "lan/connectionDone.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"

namespace tvm {

void hostnet_sendVariable::start() {
    NetDuelVariables::start();
    myDiscoveryCode = requiredComponent<netDiscovery>("netDiscovery");
}

connectionDone* hostnet_sendVariable::player() const { return scene().findComponent<connectionDone>(); }

void hostnet_sendVariable::sendWindMessage(int newWind) {
    if (connectionDone* p = player()) {
        // The receiving phone stores the true as its sendWind, beside the new wind.
        p->send(DuelMessages::WindSend, {newWind, true});
    }
}

void hostnet_sendVariable::sendRestartMessage() {
    if (connectionDone* p = player()) {
        p->send(DuelMessages::RestartSend, 2);
    }
}

void hostnet_sendVariable::sendPauseMessage(int code) {
    if (connectionDone* p = player()) {
        p->send(DuelMessages::PauseSend, code);
    }
}

void hostnet_sendVariable::sendAimMessage(float x, float y, int status) {
    if (connectionDone* p = player()) {
        p->send(DuelMessages::SendMouseVars, {x, y, status});
    }
}

void hostnet_sendVariable::sendLandingMessage() {
    if (connectionDone* p = player()) {
        // Both archers' points and scores go out, but the receiver takes only the sender's.
        p->send(DuelMessages::SendCollisionPoint,
                {float(SV_collX), float(SV_collY), objectName, tovinPoint, murakPoint, tovinScore, murakScore});
    }
}

}  // namespace tvm
