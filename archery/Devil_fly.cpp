/*
 * Runs a devil from its rise to its death. start() looks up the templates and the pause script,
 * update() moves the devil by its own height counter, and the two contact callbacks choose a
 * splash and hand it to kill(). kill() leaves active copies of the splash, burst and points
 * templates where the devil was, then removes it. An effect whose template is missing is skipped
 * and the devil still dies.
 */
#include "archery/Devil_fly.h"

#include <nlohmann/json.hpp>
#include <string>

#include "archery/ArcheryNames.h"
#include "archery/DevilBurst.h"
#include "archery/QuitPauseGameover.h"
#include "archery/destroySplash.h"
#include "archery/hitPointText.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/TextRenderer.h"
#include "platform/settings/SettingsStore.h"

namespace tvm {

void Devil_fly::start() {
    speed = 1;
    posY = kStartY;
    hitPointText = required(ArcheryNames::kHitPoint);
    bloodSpot = required(ArcheryNames::kBloodSpot);
    waterSpot = required(ArcheryNames::kWaterSpot);
    fireSpot = required(ArcheryNames::kFireSpot);
    burst = required(ArcheryNames::kDevilBurst);
    quit_pause_script = requiredComponent<QuitPauseGameover>("QuitPauseGameover");
    GameObject* cry = required(ArcheryNames::kDevilCrySound);
    Sound_devilCry = cry ? cry->getComponent<AudioSource>() : nullptr;
}

void Devil_fly::update() {
    if (quit_pause_script && quit_pause_script->isPaused) return;
    posY += speed * engine().deltaTime();
    const Vec3 p = transform().position();
    // Only the height comes from posY; x and z stay as they were. From -6.5 to 6.5 at speed 1 the
    // climb takes 13 unpaused seconds.
    transform().setPosition({p.x, float(posY), p.z});
    if (posY >= kLeaveY) scene().destroy(gameObject());
}

void Devil_fly::onTriggerEnter(GameObject& other) {
    const std::string& tag = other.tag();
    if (tag == "Weapon")
        kill(bloodSpot);
    else if (tag == "RainDrop")
        kill(waterSpot);
    else if (tag == "FireFlame")
        kill(fireSpot);
}

void Devil_fly::onCollisionEnter(const Collision& collision) {
    if (collision.other && collision.other->tag() == "Arrows") kill(bloodSpot);
}

// Returns null without a template, which lets kill() skip that effect. The copy goes under the
// template's own parent at z 0, and the caller activates it after adding its component.
GameObject* Devil_fly::copyAt(GameObject* original, float x, float y) {
    if (!original) return nullptr;
    Transform* parent = original->transform().parent();
    GameObject& copy = scene().instantiate(*original, parent ? &parent->gameObject() : nullptr);
    copy.transform().setPosition({x, y, 0});
    return &copy;
}

void Devil_fly::kill(GameObject* splash) {
    // A devil dies once, however many killers touch it in the same step.
    if (gameObject().removalPending()) return;
    if (Sound_devilCry) Sound_devilCry->play();
    const Vec3 p = transform().position();
    if (GameObject* s = copyAt(splash, p.x, p.y)) {
        s->addComponent<destroySplash>();
        s->setActive(true);
    }
    if (GameObject* b = copyAt(burst, p.x, p.y)) {
        b->addComponent<DevilBurst>().color = skin;
        b->setActive(true);
    }
    if (GameObject* pop = copyAt(hitPointText, p.x, p.y + 1)) {
        if (auto* text = pop->getComponent<TextRenderer>()) text->setText(std::to_string(devilPoint));
        // The member hitPointText hides the class of the same name here, so the class needs its
        // namespace.
        pop->addComponent<tvm::hitPointText>();
        pop->setActive(true);
    }
    scene().destroy(gameObject());
}

void Devil_fly::describe(nlohmann::json& out) const {
    out["speed"] = speed;
    out["posY"] = posY;
    out["devilPoint"] = devilPoint;
}

}  // namespace tvm
