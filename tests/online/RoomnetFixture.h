#pragma once
// Phones on one machine, each a real engine running the scene "TvM_Roomnet" headless, with
// settings in memory, the physics world, the interface and a pointer the test moves, all pointed
// at a real room server that the fixture starts on loopback for each test and stops after it. A
// plain "FrontPage" stands in for the front page.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "duel/AimRules.h"
#include "online/RoomnetScenes.h"
#include "online/SendVariable.h"
#include "online/TvM_roomnet.h"
#include "online/myRoomnetScript.h"
#include "online/pauseScript_roomnet.h"
#include "online/powerArrow_roomnet.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/duel/HeadlessRig.h"
#include "tests/duel/SceneLookups.h"
#include "tests/duel/TestPointer.h"
#include "tests/rooms/ServerProcess.h"

namespace tvm {

struct RoomPhone : NetPhone {
    RoomPhone(const std::string& address, std::uint32_t seed) {
        config.set("rooms.address", address);
        start(seed);
        RoomnetScenes::registerAll(engine.scenes());
        engine.scenes().add("FrontPage", [](Scene&) {});
        engine.loadSceneNow("TvM_Roomnet");
        frame();
    }
    ~RoomPhone() { engine.unloadScene(); }

    bool inRoomnet() { return engine.scene().name() == "TvM_Roomnet"; }
    myRoomnetScript& rooms() { return get<myRoomnetScript>(); }
    SendVariable& variables() { return get<SendVariable>(); }
    pauseScript_roomnet& pause() { return get<pauseScript_roomnet>(); }
    powerArrow_roomnet& power() { return get<powerArrow_roomnet>(); }
    TvM_roomnet& controller() { return get<TvM_roomnet>(); }
    /// The text of a world text (the pop-ups).
    std::string worldText(const std::string& path) {
        GameObject* o = find(path);
        const TextRenderer* t = o ? o->getComponent<TextRenderer>() : nullptr;
        return t ? t->text() : std::string();
    }
    std::string message() { return shown("MessageBox") ? text("MessageText") : std::string(); }

    /// Taps a shown button where it is on the screen, in the next frame.
    void tap(const Button& button) {
        const auto at = ui.screenCenterOf(button.gameObject());
        ASSERT_TRUE(at.has_value());
        const Vec2 p = *at;
        pointer.next = [p](Input& in) {
            in.pointerDown(p);
            in.pointerUp(p);
        };
    }
    void back() {
        pointer.next = [](Input& in) { in.back(); };
    }
    /// The pointer in virtual-screen units (the window is 1067 x 600, so pixels are the same).
    void down(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerDown({float(x), float(y)}); };
    }
    void up(double x, double y) {
        pointer.next = [=](Input& in) { in.pointerUp({float(x), float(y)}); };
    }
    /// The room service's connection drops under the game, as a lost network would drop it.
    void dropConnection() { rooms().roomClient().disconnect(); }
};

class RoomnetTest : public ::testing::Test {
protected:
    std::unique_ptr<rooms::test::ServerProcess> server;
    std::unique_ptr<RoomPhone> ana;
    std::unique_ptr<RoomPhone> ravi;

    void SetUp() override {
        Log::setConsole(false);
        server = std::make_unique<rooms::test::ServerProcess>();
        ASSERT_TRUE(server->started());
        ana = std::make_unique<RoomPhone>(server->address(), 11);
        ravi = std::make_unique<RoomPhone>(server->address(), 22);
    }
    void TearDown() override {
        ravi.reset();
        ana.reset();
        server.reset();
    }

    /// Runs frames of every phone until the condition holds; false after some seconds.
    bool until(const std::function<bool()>& done, int seconds = 10) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < limit) {
            for (RoomPhone* p : {ana.get(), ravi.get()})
                if (p) p->frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    /// Runs frames of every phone for a while, for what must not happen.
    void settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            for (RoomPhone* p : {ana.get(), ravi.get()})
                if (p) p->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    /// Types the name, presses start and waits for the lobby.
    void toLobby(RoomPhone& phone, const std::string& name) {
        phone.typeName(name);
        phone.press("onClick_ConnectToRoomnet");
        ASSERT_TRUE(until([&] { return phone.shown("Panel_RoomnetLobby"); })) << phone.message();
    }
    /// Ana makes a room, Ravi joins it from his list, and both duels begin.
    void toDuel() {
        toLobby(*ana, "Ana");
        ana->press("OnClick_CreateRoom");
        ASSERT_TRUE(until([&] { return ana->rooms().roomClient().inRoom(); }));
        toLobby(*ravi, "Ravi");
        ASSERT_TRUE(until([&] { return ravi->rooms().roomButtonList.size() == 1; }));
        ravi->tap(*ravi->rooms().roomButtonList[0]);
        ASSERT_TRUE(until([&] { return ana->rooms().whereIam == "inGame" && ravi->rooms().whereIam == "inGame"; }));
        settle(5);
    }
    /// A calm wind on both phones once the next wind has been drawn and shared.
    void calm() {
        ASSERT_TRUE(until([&] {
            return !ana->variables().sendWind && !ravi->variables().sendWind &&
                   ana->variables().wind == ravi->variables().wind;
        }));
        for (RoomPhone* p : {ana.get(), ravi.get()}) p->variables().wind = 0;
    }
    /// A whole shot in calm wind of the phone whose archer's turn it is, released at (x, y), then
    /// frames until the turn has passed on both phones.
    void shoot(RoomPhone& shooter, double x, double y) {
        calm();
        const bool tovin = shooter.variables().tovinTurn;
        shooter.down(x, y);
        shooter.frame();
        shooter.up(x, y);
        ASSERT_TRUE(until([&] {
            return ana->variables().tovinTurn != tovin && ravi->variables().tovinTurn != tovin &&
                   ana->variables().mouseStatus == 0 && ravi->variables().mouseStatus == 0;
        }));
    }
    /// Releases that hit the other archer in calm wind.
    static constexpr double kTovinHitX = 108, kMurakHitX = 1067 - 108, kHitY = 100;
};

}  // namespace tvm
