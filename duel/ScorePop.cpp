/*
 * Draws the text from the stored height and opacity, then advances both for the next frame.
 */
#include "duel/ScorePop.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Label.h"

namespace tvm {

void ScorePop::update() {
    const Vec3 p = transform().position();
    transform().setPosition({p.x, float(posY + myScoreY), p.z});
    const Color white = Color{1, 1, 1, float(alphaValue)};
    if (auto* text = gameObject().getComponent<TextRenderer>()) text->setColor(white);
    if (auto* label = gameObject().getComponent<Label>()) label->color = white;

    const double dt = engine().deltaTime();
    myScoreY += popSpeed * dt;
    // Fades in step with the rise: with popSpeed 2 and upperLimit 4, opacity drops by 0.5 a second
    // and reaches 0 after 2 seconds, just as the height reaches 4.
    if (upperLimit > 0) alphaValue -= popSpeed / upperLimit * dt;
    if (myScoreY >= upperLimit) {
        myScoreY = 0;
        alphaValue = 1;
        gameObject().setActive(false);
    }
}

void ScorePop::describe(nlohmann::json& out) const {
    out["myScoreY"] = myScoreY;
    out["posY"] = posY;
    out["popSpeed"] = popSpeed;
    out["upperLimit"] = upperLimit;
    out["alphaValue"] = alphaValue;
}

}  // namespace tvm
