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

void Engine::unloadScene() {
    updateOrder_.clear();
    updateOrderVersion_ = -1;
    // The empty scene is in place before the old one goes: its onDestroy() handlers may ask for it.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(*this, ""));
    scene_->finishBuilding();
    old.reset();
}

void Engine::replaceScene(const std::string& name) {
    auto kept = scene_->releasePersistent();
    updateOrder_.clear();
    updateOrderVersion_ = -1;
    // The new scene is in place before the old one goes: its onDestroy() handlers may ask for it.
    std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(*this, name));
    old.reset();
    // What the old scene stored is saved before the new one runs.
    if (settings_) settings_->flush();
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
    // Components added by a start() are started in the same step, after those before them.
    for (std::size_t i = 0; i < scene_->components().size(); ++i) {
        Component* c = scene_->components()[i];
        if (c->started_ || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        c->start();
    }
}

void Engine::updateAll() {
    if (updateOrderVersion_ != scene_->componentsVersion()) {
        updateOrder_ = scene_->components();
        std::stable_sort(updateOrder_.begin(), updateOrder_.end(), [](Component* a, Component* b) {
            return a->executionOrder() < b->executionOrder();
        });
        updateOrderVersion_ = scene_->componentsVersion();
    }
    // Components added during this step wait for the next frame's start step.
    for (Component* c : std::vector<Component*>(updateOrder_))
        if (c->started_ && c->enabled() && c->gameObject().activeInHierarchy()) c->update();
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
