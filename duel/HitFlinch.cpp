/*
 * Swaps a struck archer's pose for his flinch picture while a countdown runs. start() looks the
 * pictures up by name, flinch() arms the countdown, and update() reapplies the swap each frame
 * until the standing figure returns.
 */
#include "duel/HitFlinch.h"

#include <nlohmann/json.hpp>

#include "duel/BowTables.h"
#include "platform/core/Engine.h"

namespace tvm {

void HitFlinch::start() {
    flinch_ = required(flinchName);
    idle_ = required(idleName);
    poses_.clear();
    for (int k = 0; k < BowTables::kBodyFrames; ++k) poses_.push_back(required(prefix + BowTables::bodySuffix(k)));
    for (int i = 1; i <= BowTables::kDrawFrames; ++i) {
        poses_.push_back(required(prefix + "rope" + std::to_string(i)));
        poses_.push_back(required(prefix + "stable" + std::to_string(i)));
    }
    if (flinch_) flinch_->setActive(false);
}

void HitFlinch::flinch() {
    remaining = holdSec;
    showPose(true);
}

void HitFlinch::showPose(bool flinching) {
    if (flinch_) flinch_->setActive(flinching);
    if (flinching) {
        if (idle_) idle_->setActive(false);
        for (GameObject* o : poses_)
            if (o) o->setActive(false);
    } else if (idle_) {
        idle_->setActive(true);
    }
}

void HitFlinch::update() {
    if (remaining <= 0) return;
    remaining -= engine().deltaTime();
    // Hiding the poses again every frame overrides one the controller has just shown; on the frame
    // the time runs out, this brings the standing figure back once.
    showPose(remaining > 0);
    if (remaining < 0) remaining = 0;
}

void HitFlinch::describe(nlohmann::json& out) const {
    out["flinchName"] = flinchName;
    out["holdSec"] = holdSec;
    out["remaining"] = remaining;
}

}  // namespace tvm
