#include "online/pauseScript_roomnet.h"

#include "online/myRoomnetScript.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

void pauseScript_roomnet::start() {
    NetDuelPause::start();
    MyRoomnetScript = requiredComponent<myRoomnetScript>("myRoomnetScript");
}

bool pauseScript_roomnet::pausesOnFocusLoss() const {
    // The on-screen keyboard takes the focus from the app while a chat line is typed.
    const UiSystem* ui = engine().system<UiSystem>();
    return NetDuelPause::pausesOnFocusLoss() && !(ui && ui->wantsTextInput());
}

}  // namespace tvm
