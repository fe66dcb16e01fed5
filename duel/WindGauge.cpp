/*
 * Polls the scale of its own object each frame, turns it back into a wind value and rewrites the
 * number only when that value changes.
 */
#include "duel/WindGauge.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "duel/WindRules.h"
#include "platform/core/Scene.h"
#include "platform/render/TextRenderer.h"

namespace tvm {

void WindGauge::start() {
    GameObject* o = required(numberName);
    number_ = o ? o->getComponent<TextRenderer>() : nullptr;
    wind = WindRules::windOfBar(transform().localScale());
    show();
}

void WindGauge::update() {
    const int now = WindRules::windOfBar(transform().localScale());
    if (now == wind) return;
    wind = now;
    show();
}

void WindGauge::show() {
    // The sign is dropped: -5 shows as 5, and no wind as an empty text.
    if (number_) number_->setText(wind == 0 ? "" : std::to_string(std::abs(wind)));
}

void WindGauge::describe(nlohmann::json& out) const {
    out["numberName"] = numberName;
    out["wind"] = wind;
}

}  // namespace tvm
