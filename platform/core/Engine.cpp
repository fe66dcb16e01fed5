#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "")) { scene_->finishBuilding(); }

Engine::~Engine() {
    scene_.reset();
    routines_.clear();
}

SettingsStore& Engine::settings() {
    if (!settings_) throw std::logic_error("The engine has no settings store");
    return *settings_;
}

bool Engine::loadScene(std::string_view name) {
    if (!registry_.contains(name)) {
        Log::warning("There is no scene named \"" + std::string(name) + "\"");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    if (!registry_.contains(name)) {
        Log::warning("There is no scene named \"" + std::string(name) + "\"");
        return false;
    }
    replaceScene(std::string(name));
    return true;
}

void Engine::forgetSceneState() {
    updateOrder_.clear();
    updateOrderVersion_ = -1;
    startScanVersion_ = -1;
    ++sceneGeneration_;
}

void Engine::unloadScene() {
    forgetSceneState();
    // The empty scene is in place before the old one goes: its onDestroy() handlers may ask for it.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(*this, ""));
    scene_->finishBuilding();
    old.reset();
}

void Engine::replaceScene(const std::string& name) {
    auto kept = scene_->releasePersistent();
    forgetSceneState();
    // The new scene is in place before the old one goes: its onDestroy() handlers may ask for it.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(*this, name));
    old.reset();
    // What the old scene stored is saved before the new one runs.
    if (settings_) settings_->flush();
    for (auto* s : systems_) s->sceneBuilding(*this, name);
    scene_->adopt(std::move(kept));
    (*registry_.find(name))(*scene_);
    Log::info("Scene \"" + name + "\" loaded");
    scene_->finishBuilding();
    for (auto* s : systems_) s->sceneLoaded(*this, *scene_);
}

void Engine::deliverFocus(bool gained) {
    for (Component* c : std::vector<Component*>(scene_->components()))
        if (c->gameObject().activeInHierarchy() && c->enabled()) c->onApplicationFocus(gained);
}

void Engine::startPending() {
    // A component waiting for its start can only become ready when something is added, shown,
    // enabled or re-parented, which bumps the hierarchy version; otherwise there is nothing to do.
    Scene& scene = *scene_;
    if (scene.hierarchyVersion() == startScanVersion_) return;
    // Taken before starting: whatever a start() changes brings another look next frame.
    startScanVersion_ = scene.hierarchyVersion();
    const long generation = sceneGeneration_;
    // Components added by a start() are started in the same step, after those before them.
    bool anyStarted = false;
    for (std::size_t i = 0; i < scene.pendingStarts_.size(); ++i) {
        Component* c = scene.pendingStarts_[i];
        if (c->started_ || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        anyStarted = true;
        c->start();
        if (generation != sceneGeneration_) return;  // a start() replaced the scene
    }
    if (anyStarted) std::erase_if(scene.pendingStarts_, [](const Component* c) { return c->started_; });
}

void Engine::updateAll() {
    if (updateOrderVersion_ != scene_->componentsVersion()) {
        // Made again whenever components come or go, which is most frames of a busy scene: the
        // few execution orders in use are taken one by one, each in creation order, which keeps
        // the order a stable sort gives without its sorting and its buffer.
        updateOrder_.clear();
        orders_.clear();
        for (Component* c : scene_->components())
            if (c->runsUpdate()) {
                updateOrder_.push_back(c);
                const int order = c->executionOrder();
                if (std::find(orders_.begin(), orders_.end(), order) == orders_.end()) orders_.push_back(order);
            }
        if (orders_.size() > 1) {
            std::sort(orders_.begin(), orders_.end());
            unordered_.swap(updateOrder_);
            updateOrder_.clear();
            for (int order : orders_)
                for (Component* c : unordered_)
                    if (c->executionOrder() == order) updateOrder_.push_back(c);
        }
        updateOrderVersion_ = scene_->componentsVersion();
    }
    // Components added during this step wait for the next frame's start step; the order is only
    // rebuilt at the top of the step, so it is walked in place.
    const long generation = sceneGeneration_;
    for (std::size_t i = 0; i < updateOrder_.size(); ++i) {
        Component* c = updateOrder_[i];
        if (c->started_ && c->enabled() && c->gameObject().activeInHierarchy()) c->update();
        if (generation != sceneGeneration_) return;  // an update() replaced the scene
    }
}

void Engine::runFrame(double dtSec) {
    ++frame_;
    dt_ = dtSec;
    time_ += dtSec;

    // 1. Input.
    input_.beginFrame();
    if (inputSource_) inputSource_->poll(input_, frame_);
    if (auto focus = input_.focusChange()) deliverFocus(*focus);
    for (auto* s : systems_) s->afterInput(*this);
    // 2. Physics.
    for (auto* s : systems_) s->step(*this, dtSec);
    // 3. Start.
    startPending();
    // 4. Update.
    updateAll();
    // 5. Routines.
    routines_.resumeTimed(time_, frame_);
    // 6. Render, then end-of-frame waits.
    if (rendering_)
        for (auto* s : systems_) s->render(*this);
    routines_.resumeEndOfFrame(time_, frame_);
    // 7. End of frame: removals, then a requested scene load.
    scene_->flushRemovals();
    if (!pendingScene_.empty()) {
        std::string name = std::exchange(pendingScene_, {});
        replaceScene(name);
    }
}

}  // namespace tvm
