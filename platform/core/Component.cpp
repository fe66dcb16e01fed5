/*
 * Links a component to its surroundings: transform, scene and engine are all reached through
 * owner_, so lookups, warnings and routines need it set first. Named operations come from a table
 * rebuilt for each query, and routines are handed to the engine's scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tvm {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // The flag is already updated here, so the scene sees the new state; with no owner yet, only
    // the flag changes.
    if (owner_) owner_->scene().activityChanged(*owner_);
}

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->scene(); }

GameObject* Component::required(std::string_view name) const {
    GameObject* found = scene().find(name);
    // The warning does not stop the caller, which still receives null.
    if (!found) missing(name);
    return found;
}

void Component::missing(std::string_view what) const {
    Log::warning(std::string(className()) + " on \"" + owner_->name() + "\" in scene \"" + scene().name() +
                 "\" found no \"" + std::string(what) + "\"");
}

Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::invoke(std::string_view operation) {
    Operations ops;
    declareOperations(ops);
    // Points into the local table, which must stay alive until the operation returns.
    const auto* run = ops.find(operation);
    if (!run) return false;
    (*run)();
    return true;
}

bool Component::hasOperation(std::string_view operation) {
    Operations ops;
    declareOperations(ops);
    return ops.find(operation) != nullptr;
}

RoutineId Component::startRoutine(Routine routine) {
    Engine& e = engine();
    // The scheduler gets this component as owner, which stopAllRoutines() later passes to end them
    // together.
    return e.routines().start(*this, std::move(routine), e.time(), e.frameCount());
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

}  // namespace tvm
