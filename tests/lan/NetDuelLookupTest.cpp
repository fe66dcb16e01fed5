// The components of the two networked duels find their collaborators in their scene: the other
// components by kind, the click and the readouts by the names their builders give them. A scene
// without one that a component cannot do without is named in the log, so that a builder and its
// components that no longer agree show in a test's log capture.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "online/SendVariable.h"
#include "online/pauseScript_roomnet.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/MemorySettingsStore.h"

namespace tvm {
namespace {

struct Lonely {
    const char* kind;
    std::function<void(GameObject&)> add;
    std::vector<std::string> missed;
};

TEST(NetDuelLookups, AComponentAloneInItsSceneNamesWhatItMissed) {
    const std::vector<Lonely> cases{
        {"netDiscovery", [](GameObject& o) { o.addComponent<netDiscovery>(); }, {"myHostnetScript", "ClickSound"}},
        {"hostnet_sendVariable", [](GameObject& o) { o.addComponent<hostnet_sendVariable>(); }, {"netDiscovery"}},
        {"hostnet_pauseScript",
         [](GameObject& o) { o.addComponent<hostnet_pauseScript>(); },
         {"myHostnetScript", "netDiscovery"}},
        {"myHostnetScript",
         [](GameObject& o) { o.addComponent<myHostnetScript>(); },
         {"hostnet_pauseScript", "ClickSound", "netDiscovery", "hostnet_sendVariable", "NetworkManager"}},
        {"SendVariable", [](GameObject& o) { o.addComponent<SendVariable>(); }, {"myRoomnetScript"}},
        {"pauseScript_roomnet", [](GameObject& o) { o.addComponent<pauseScript_roomnet>(); }, {"myRoomnetScript"}},
    };
    Log::setConsole(false);
    for (const Lonely& c : cases) {
        SCOPED_TRACE(c.kind);
        Engine engine;
        MemorySettingsStore store;
        engine.setSettings(&store);
        engine.setRendering(false);
        engine.scenes().add("Bare", [&c](Scene& s) { c.add(s.createObject("Alone")); });
        LogCapture log;
        ASSERT_TRUE(engine.loadSceneNow("Bare"));
        engine.runFrame(1.0 / 60);
        for (const std::string& name : c.missed)
            EXPECT_TRUE(log.contains(std::string(c.kind) + " on \"Alone\" in scene \"Bare\" found no \"" + name + "\""))
                << name;
        engine.unloadScene();
    }
    Log::setConsole(true);
}

}  // namespace
}  // namespace tvm
