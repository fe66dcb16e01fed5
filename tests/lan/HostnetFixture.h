#pragma once
// Two phones on one machine, each a real engine running the scene "TvM_Hostnet" headless, with
// settings in memory, the physics world, the interface and a pointer the test moves. Their
// network settings point discovery at the loopback broadcast address and at free ports, so the
// two find each other on this machine only. A plain "FrontPage" stands in for the front page.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lan/HostnetScenes.h"
#include "lan/TvM_hostnet.h"
#include "lan/connectionDone.h"
#include "lan/hostnet_pauseScript.h"
#include "lan/hostnet_powerArrow.h"
#include "lan/hostnet_sendVariable.h"
#include "lan/myHostnetScript.h"
#include "lan/netDiscovery.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/lan/NetworkManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/duel/HeadlessRig.h"
#include "tests/duel/SceneLookups.h"
#include "tests/duel/TestPointer.h"
#include "tests/platform/lan/FreePort.h"

namespace tvm {

struct Phone : NetPhone {
    /// settings: more "lan.*" values (the time limits, for example), as the build would give them.
    Phone(std::uint16_t port, std::uint16_t broadcastPort, std::uint32_t seed,
          const std::vector<std::pair<std::string, std::string>>& settings = {}) {
        config.set("lan.port", std::to_string(port));
        config.set("lan.broadcastPort", std::to_string(broadcastPort));
        config.set("lan.broadcastAddress", "127.255.255.255");
        config.set("lan.broadcastIntervalMs", "50");
        for (const auto& [key, value] : settings) config.set(key, value);
        start(seed);
        HostnetScenes::registerAll(engine.scenes());
        engine.scenes().add("FrontPage", [](Scene&) {});
        engine.loadSceneNow("TvM_Hostnet");
    }
    ~Phone() { engine.unloadScene(); }

    myHostnetScript& hostnet() { return get<myHostnetScript>(); }
    netDiscovery& discovery() { return get<netDiscovery>(); }
    hostnet_sendVariable& variables() { return get<hostnet_sendVariable>(); }
    hostnet_pauseScript& pause() { return get<hostnet_pauseScript>(); }
    hostnet_powerArrow& power() { return get<hostnet_powerArrow>(); }
    TvM_hostnet& controller() { return get<TvM_hostnet>(); }
    NetworkManager& manager() { return get<NetworkManager>(); }

    void back() {
        pointer.next = [](Input& in) { in.back(); };
        frame();
    }
    void down(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerDown({float(x), float(y)}); };
    }
    void up(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerUp({float(x), float(y)}); };
    }
};

class TwoPhones : public ::testing::Test {
protected:
    std::uint16_t port = freePort(SOCK_STREAM);
    std::uint16_t broadcastPort = freePort(SOCK_DGRAM);
    std::unique_ptr<Phone> host;
    std::unique_ptr<Phone> guest;

    void SetUp() override {
        Log::setConsole(false);
        host = std::make_unique<Phone>(port, broadcastPort, 11);
        guest = std::make_unique<Phone>(port, broadcastPort, 22);
    }
    void TearDown() override {
        guest.reset();
        host.reset();
    }

    /// Runs frames of both phones until the condition holds; false after a few seconds.
    bool until(const std::function<bool()>& done, int maxFrames = 3000) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < limit; ++i) {
            host->frame();
            guest->frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    /// Both phones take their roles and run the name exchange until both duels have started.
    void connect(const std::string& hostName = "Ana", const std::string& guestName = "Ravi") {
        host->typeName(hostName);
        guest->typeName(guestName);
        host->press("onStartServerButtonClick");
        guest->press("onClientButtonClick");
        ASSERT_TRUE(
            until([&] { return host->hostnet().whereIam == "inGame" && guest->hostnet().whereIam == "inGame"; }));
    }
};

}  // namespace tvm
