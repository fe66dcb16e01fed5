#pragma once
// The scene "FrontPage" on a real engine with an in-memory store, the interface and a recording
// audio backend: what the program runs, without a window.

#include <gtest/gtest.h>

#include <memory>

#include "frontend/FrontendScenes.h"
#include "frontend/homePage.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace tvm {

struct FrontPageFixture : ::testing::Test {
    MemorySettingsStore store;
    Engine engine;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<NullAudioBackend> audio;
    SoundSwitch sound{store, "isSoundOn"};

    void SetUp() override {
        Log::setConsole(false);
        ui = std::make_unique<UiSystem>(engine);
        audio = std::make_unique<NullAudioBackend>(engine);
        engine.addSystem(ui.get());
        engine.provide<AudioBackend>(audio.get());
        engine.provide<SoundSwitch>(&sound);
        engine.setSettings(&store);
        FrontendScenes::registerAll(engine.scenes());
    }
    void TearDown() override {
        engine.provide<AudioBackend>(nullptr);
        Log::setConsole(true);
    }
    /// Loads the front page and runs its first frame (creation, then start).
    void open() {
        ASSERT_TRUE(engine.loadSceneNow("FrontPage"));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
    }
    homePage& page() { return *engine.scene().findComponent<homePage>(); }
    bool shown(const char* name) {
        GameObject* o = engine.scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return o && o->activeInHierarchy();
    }
    void press(const char* operation) { ASSERT_TRUE(page().invoke(operation)) << operation; }
    void back() {
        struct Back : InputSource {
            void poll(Input& in, long) override { in.back(); }
        } source;
        engine.setInputSource(&source);
        frames(1);
        engine.setInputSource(nullptr);
    }
};

}  // namespace tvm
