/*
 * Steps through a list of images on a timer and deactivates its own object after the last one.
 */
#include "duel/bloodWaterAnim.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {

void bloodWaterAnim::start() { blood = gameObject().getComponent<SpriteRenderer>(); }

void bloodWaterAnim::update() {
    if (blood && a >= 0 && std::size_t(a) < bloodSprites.size()) blood->setImage(bloodSprites[std::size_t(a)]);
    myBloodTime += engine().deltaTime();
    if (myBloodTime >= frameTime) {
        myBloodTime = 0;
        a += 1;
    }
    // With 4 frames, a goes from 3 to 4 and is reset here in the same update, so the next showing
    // begins at frame 0. The reset must accompany the hiding.
    if (a > nosOfsprite - 1) {
        a = 0;
        gameObject().setActive(false);
    }
}

void bloodWaterAnim::describe(nlohmann::json& out) const {
    out["bloodSprites"] = bloodSprites;
    out["myBloodTime"] = myBloodTime;
    out["frameTime"] = frameTime;
    out["nosOfsprite"] = nosOfsprite;
    out["a"] = a;
}

}  // namespace tvm
