#pragma once
// Pause, quit and game over of the online duel: the shared networked duel's. The in-game quit
// confirmation leaves the duel running, and the app's focus pauses only while no text is typed.

#include "duel/NetDuelPause.h"

namespace tvm {

class SendVariable;
class myRoomnetScript;

class pauseScript_roomnet : public NetDuelPause {
    TVM_COMPONENT_UNIQUE(pauseScript_roomnet)
public:
    myRoomnetScript* MyRoomnetScript = nullptr;

    void start() override;

protected:
    bool quitMenuPauses() const override { return false; }
    bool pausesOnFocusLoss() const override;
};

}  // namespace tvm
