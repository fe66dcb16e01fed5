#pragma once
// The message layer of the local-network duel: the shared duel variables and steps, carried as
// the connection's commands (second player) and client calls (first player).

#include "duel/NetDuelVariables.h"

namespace tvm {

class connectionDone;
class netDiscovery;

class hostnet_sendVariable : public NetDuelVariables {
    TVM_COMPONENT_UNIQUE(hostnet_sendVariable)
public:
    netDiscovery* myDiscoveryCode = nullptr;

    void start() override;

protected:
    void sendWindMessage(int newWind) override;
    void sendRestartMessage() override;
    void sendPauseMessage(int code) override;
    void sendAimMessage(float x, float y, int status) override;
    void sendLandingMessage() override;

private:
    connectionDone* player() const;
};

}  // namespace tvm
