#pragma once
// Runs the frames: input, physics, start, update, routines, drawing, end of frame (removals, then
// a requested scene load). Holds the platform services the components use.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRegistry.h"
#include "platform/input/Input.h"

namespace tvm {

class SettingsStore;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame of dtSec seconds, in the fixed frame order.
    void runFrame(double dtSec);

    /// The scene builders.
    SceneRegistry& scenes() { return registry_; }
    /// Asks for a scene to replace the current one at the end of this frame; false (and a log
    /// line naming it) when no scene of that name exists.
    bool loadScene(std::string_view name);
    /// Replaces the current scene at once (start-up and tests); false when the name is unknown.
    bool loadSceneNow(std::string_view name);
    /// Drops the current scene and every object in it, persistent ones too (shutting down).
    void unloadScene();
    /// The scene load asked for this frame, or empty.
    const std::string& pendingScene() const { return pendingScene_; }
    /// The current scene (an empty one named "" before the first load).
    Scene& scene() { return *scene_; }

    /// This frame's input.
    Input& input() { return input_; }
    /// Where each frame's input comes from (not owned; null: none).
    void setInputSource(InputSource* source) { inputSource_ = source; }
    /// The random numbers.
    Random& random() { return random_; }
    /// The running routines.
    RoutineScheduler& routines() { return routines_; }

    /// The settings store (not owned); it must be set before a scene uses it.
    SettingsStore& settings();
    /// Sets the settings store (not owned).
    void setSettings(SettingsStore* store) { settings_ = store; }

    /// Registers a platform service of type T (not owned), for components to find with service<T>().
    template <class T>
    void provide(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    /// The service of type T, or null.
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Adds a system driven at fixed points of the frame, in the order added (not owned).
    void addSystem(EngineSystem* system) { systems_.push_back(system); }
    /// Stops driving a system added with addSystem() (never from inside one of its hooks).
    void removeSystem(EngineSystem* system) { std::erase(systems_, system); }
    /// The first system of type T, or null.
    template <class T>
    T* system() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    /// Seconds of the current frame.
    double deltaTime() const { return dt_; }
    /// Seconds of frame time since the engine started, including the current frame.
    double time() const { return time_; }
    /// Number of the current frame, counted from 1 (0 before the first).
    long frameCount() const { return frame_; }
    /// Sets the clock as it stood at some moment of another run (a replay starts where its game did).
    void setClock(double timeSec, long frame, double dtSec) {
        time_ = timeSec;
        frame_ = frame;
        dt_ = dtSec;
    }

    /// Screen size in pixels.
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    /// Sets the screen size in pixels.
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    /// Whether frames are drawn (false in headless runs unless a capture asks for one).
    bool rendering() const { return rendering_; }
    /// Turns drawing in frame step 6 on or off.
    void setRendering(bool on) { rendering_ = on; }

    /// Keeps the screen from sleeping for as long as the app runs.
    void setKeepScreenAwake(bool on) { keepAwake_ = on; }
    bool keepScreenAwake() const { return keepAwake_; }
    /// Asks the app to exit after this frame.
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

private:
    void replaceScene(const std::string& name);
    void forgetSceneState();
    void deliverFocus(bool gained);
    void startPending();
    void updateAll();

    SceneRegistry registry_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    Input input_;
    InputSource* inputSource_ = nullptr;
    Random random_;
    RoutineScheduler routines_;
    SettingsStore* settings_ = nullptr;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<EngineSystem*> systems_;
    std::vector<Component*> updateOrder_;
    std::vector<Component*> unordered_;  // the components that update, in creation order, while ordering them
    std::vector<int> orders_;            // the execution orders in use
    long updateOrderVersion_ = -1;
    long startScanVersion_ = -1;  // the scene's hierarchy version at the last look for starts
    long sceneGeneration_ = 0;    // bumped whenever the scene is replaced
    double dt_ = 0;
    double time_ = 0;
    long frame_ = 0;
    int screenW_ = 1067;
    int screenH_ = 600;
    bool rendering_ = true;
    bool keepAwake_ = false;
    bool quit_ = false;
};

}  // namespace tvm
