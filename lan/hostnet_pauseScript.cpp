/*
 * Runs the shared pause start-up, then finds the scene's connection controller and the component
 * holding the phone's role.
 */
#include "lan/hostnet_pauseScript.h"

#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/core/Scene.h"

namespace tvm {

void hostnet_pauseScript::start() {
    NetDuelPause::start();
    MyHostnetScript = requiredComponent<myHostnetScript>("myHostnetScript");
    myDiscoveryCode = requiredComponent<netDiscovery>("netDiscovery");
}

}  // namespace tvm
