/*
 * Plays a bonus as a counting label beside a pulsing light. The start takes the amount from the
 * label, works out a fixed step per frame and resets the label to 0; each update then advances the
 * light and the count, and the object is removed once its time is up. Light and label are found by
 * child index, and a missing one is skipped.
 */
#include "archery/sunlightAnim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "archery/ArcheryNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {
namespace {

constexpr double kTurnDegPerSec = 200;
constexpr double kScaleStep = 0.05;
constexpr double kMaxScale = 5;
constexpr double kCountSec = 0.8;
constexpr double kLifeSec = 2;

}  // namespace

GameObject* sunlightAnim::child(int i) const {
    const auto& children = transform().children();
    return i >= 0 && std::size_t(i) < children.size() ? &children[std::size_t(i)]->gameObject() : nullptr;
}

void sunlightAnim::setCount(const std::string& text) {
    if (GameObject* label = child(1))
        if (auto* t = label->getComponent<TextRenderer>()) t->setText(text);
}

void sunlightAnim::start() {
    rotateTimer = 0;
    scales = 0.5;
    if (GameObject* canvas = required(ArcheryNames::kCanvas)) transform().setParent(&canvas->transform(), true);
    transform().setPosition({0, 0, 0});
    transform().setLocalScale({kCanvasScale, kCanvasScale, 1});

    thePoint = 0;
    if (GameObject* label = child(1))
        if (auto* t = label->getComponent<TextRenderer>()) {
            const std::string& s = t->text();
            // The amount has to be read before setCount("0") overwrites it; unreadable text leaves
            // it at 0.
            std::from_chars(s.data(), s.data() + s.size(), thePoint);
        }
    // A negative amount would give the clamp in update() an upper bound below its lower one, which
    // std::clamp doesn't allow.
    thePoint = std::max(thePoint, 0);
    // Based on the starting frame's length alone: 100 points at 1/60 second give about 2.08 a
    // frame, reaching 100 in 48 frames.
    incFraction = engine().deltaTime() * thePoint / kCountSec;
    pointInc = 0;
    setCount("0");

    if (GameObject* sound = required(ArcheryNames::kCoinsSound))
        if (auto* source = sound->getComponent<AudioSource>()) source->play();
}

void sunlightAnim::update() {
    const double dt = engine().deltaTime();
    rotateTimer += dt;
    GameObject* light = child(0);
    if (rotateTimer < kLifeSec) {
        const double sign = rotateTimer < 1 ? 1 : -1;
        // The step is per frame, not per second: at 60 frames a second the scale climbs from 0.5
        // to about 3.5, then shrinks back.
        scales = std::clamp(scales + sign * kScaleStep, 0.0, kMaxScale);
        if (light) {
            Transform& t = light->transform();
            t.setLocalRotation(float(t.localRotation() + sign * kTurnDegPerSec * dt));
            t.setLocalScale({float(scales), float(scales), 1});
        }
    } else {
        scene().destroy(gameObject());
    }
    pointInc = std::clamp(pointInc + incFraction, 0.0, double(thePoint));
    setCount(std::to_string(int(std::floor(pointInc))));
}

void sunlightAnim::describe(nlohmann::json& out) const {
    out["rotateTimer"] = rotateTimer;
    out["scales"] = scales;
    out["thePoint"] = thePoint;
    out["incFraction"] = incFraction;
    out["pointInc"] = pointInc;
}

}  // namespace tvm
