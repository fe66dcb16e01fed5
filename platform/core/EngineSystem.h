#pragma once
// A part of the platform that the engine drives at fixed points of the frame (physics, interface, drawing).

#include <string>

namespace tvm {

class Engine;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Frame step 1, after this frame's input is in: the interface takes its taps here.
    virtual void afterInput(Engine&) {}
    /// Frame step 2: advance by dtSec and deliver what was found to components.
    virtual void step(Engine&, double) {}
    /// Frame step 6: draw the scene.
    virtual void render(Engine&) {}
    /// A scene is about to be built: the old one is gone and its settings are saved; nothing of
    /// the new one has run yet.
    virtual void sceneBuilding(Engine&, const std::string&) {}
    /// A new scene has been built and woken.
    virtual void sceneLoaded(Engine&, Scene&) {}
};

}  // namespace tvm
