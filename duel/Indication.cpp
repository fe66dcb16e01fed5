/*
 * Moves a marker down by elapsed time and wraps it to the top, keeping its x and z.
 */
#include "duel/Indication.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tvm {

void Indication::update() {
    yPos -= speed * engine().deltaTime();
    // Any overshoot is dropped, so each bob restarts exactly at highestY.
    if (yPos <= lowestY) yPos = highestY;
    const Vec3 p = transform().position();
    transform().setPosition({p.x, float(yPos), p.z});
}

void Indication::describe(nlohmann::json& out) const {
    out["speed"] = speed;
    out["yPos"] = yPos;
    out["highestY"] = highestY;
    out["lowestY"] = lowestY;
}

}  // namespace tvm
