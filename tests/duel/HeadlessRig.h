#pragma once
// What every headless scene test runs on: a real engine with settings in memory, the physics
// world, the interface, silent sound that records its plays behind the sound switch, and a pointer
// the test moves. `start` wires them into the engine the way the game does; the fixture then
// registers its scenes and loads one. `NetPhone` adds what the networked duels' tests ask of one
// phone: its components, its objects by name and its buttons' operations.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundSwitch.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/settings/MemorySettingsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"
#include "tests/duel/SceneLookups.h"
#include "tests/duel/TestPointer.h"

namespace tvm {

/// Store: the settings store the test reads back (the archery tests count its writes).
template <class Store>
struct HeadlessRigOf {
    Engine engine;
    Store store;
    PhysicsWorld physics;
    NullAudioBackend audio{engine};
    SoundSwitch sound{store, "isSoundOn"};
    UiSystem ui{engine};
    TestPointer pointer;

    /// Settings, audio, the sound switch, the interface and physics, no drawing, the pointer.
    void start() {
        engine.setSettings(&store);
        engine.provide<AudioBackend>(&audio);
        engine.provide<SoundSwitch>(&sound);
        engine.addSystem(&ui);
        engine.addSystem(&physics);
        engine.setRendering(false);
        engine.setInputSource(&pointer);
    }
};

using HeadlessRig = HeadlessRigOf<MemorySettingsStore>;

/// One phone of a networked duel's test, with its own settings the network layer reads.
struct NetPhone : HeadlessRig {
    Configuration config;

    /// Starts the rig with the sound on, the configuration provided and the random numbers seeded.
    void start(std::uint32_t seed) {
        store.write("isSoundOn", 1);
        HeadlessRig::start();
        engine.provide<Configuration>(&config);
        engine.random().seed(seed);
    }

    /// The scene's one component of a kind; a test that asks for a missing one fails loudly.
    template <class T>
    T& get() {
        T* t = engine.scene().findComponent<T>();
        if (!t) throw std::runtime_error("missing component");
        return *t;
    }
    GameObject* find(const std::string& path) { return engine.scene().find(path); }
    bool shown(const std::string& path) { return shownIn(engine.scene(), path); }
    std::string text(const std::string& path) { return labelTextIn(engine.scene(), path); }
    void frame() { engine.runFrame(1.0 / 60); }
    void typeName(const std::string& name) { find("nameInputField")->getComponent<InputField>()->setText(name); }
    /// Invokes an operation of the scene by name, as a tapped button would.
    void press(const std::string& operation) {
        if (!invokeIn(engine.scene(), operation)) ADD_FAILURE() << "no operation " << operation;
    }
};

}  // namespace tvm
