#include "archery/W4_gada.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "archery/Devil_fly.h"
#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"

namespace tvm {
namespace {

struct GadaLevel {
    double activeTime;
    int maces;
    int interval;
};

constexpr std::array<GadaLevel, 5> kLevels{{{30, 1, 4}, {35, 1, 4}, {40, 2, 7}, {45, 2, 7}, {50, 3, 9}}};

// Whether the head's collider was switched.
bool setHead(GameObject& mace, bool on) {
    auto* head = mace.getComponent<BoxCollider2D>();
    if (!head || head->enabled() == on) return false;
    head->setEnabled(on);
    return true;
}

}  // namespace

// The count starts at 0: in a cycle of 7 the third devil (count 2) goes to mace 1 and the seventh
// (count 6) to mace 0; the others get -1 and pass.
int W4_gada::maceFor(int interval, int count) {
    if (interval == 9) return count == 8 ? 0 : count == 5 ? 1 : count == 2 ? 2 : -1;
    if (interval == 7) return count == 6 ? 0 : count == 2 ? 1 : -1;
    if (interval == 4) return count == 2 ? 0 : -1;
    return -1;
}

void W4_gada::start() {
    const GadaLevel& level = kLevels[std::size_t(beginLife(4) - 1)];
    activeTime = level.activeTime;
    unlockedGada = level.maces;
    interval = level.interval;
    for (int k = 0; k < 3; ++k)
        if (GameObject* mace = gada[std::size_t(k)]) mace->setActive(k < unlockedGada);
    devilTOkill = {};
    lastX = {};
    destinationX = {};
    devilNo = 0;
    speed = 10;
    gadaTimer = 0;
    Sound_gada = soundOf(WeaponCatalogue::weapon(4).soundObject);
}

void W4_gada::onTriggerEnter(GameObject& other) {
    if (devilNo >= interval) devilNo = 0;
    if (other.tag() != "Devil") return;
    // A mace keeps the devil it follows until that devil is gone: a devil takes about eight seconds
    // to rise from the counting area to the highest mace, longer than one cycle of four devils, so
    // a mace sent on to each newly counted devil would never reach one.
    if (const int k = maceFor(interval, devilNo); k >= 0 && k < unlockedGada && !inPlay(devilTOkill[std::size_t(k)])) {
        devilTOkill[std::size_t(k)] = &other;
        lastX[std::size_t(k)] = destinationX[std::size_t(k)];
        destinationX[std::size_t(k)] = double(other.transform().position().x) - kReach;
    }
    devilNo += 1;
}

bool W4_gada::inPlay(const GameObject* devil) const {
    // A devil whose removal is pending is still listed but counts as out of play, so its mace lets
    // go at once.
    if (!devil) return false;
    // Compared only: a removed devil's object is gone, so it is looked for among those in play.
    for (const Devil_fly* d : scene().componentsOf<Devil_fly>())
        if (&d->gameObject() == devil) return !devil->removalPending();
    return false;
}

void W4_gada::rest(GameObject& mace) {
    mace.transform().setRotation(0);
    setHead(mace, false);
}

void W4_gada::update() {
    const double dt = engine().deltaTime();
    for (int k = 0; k < unlockedGada; ++k) {
        GameObject* mace = gada[std::size_t(k)];
        if (!mace) continue;
        GameObject* devil = devilTOkill[std::size_t(k)];
        if (!inPlay(devil)) {
            // Cleared so that a later devil placed at the same address is not mistaken for the old
            // one.
            devilTOkill[std::size_t(k)] = nullptr;
            rest(*mace);
            continue;
        }
        Transform& t = mace->transform();
        const Vec3 p = t.position();
        const double from = lastX[std::size_t(k)], to = destinationX[std::size_t(k)];
        double x = p.x + (from < to ? speed * dt : -speed * dt);
        // Holds the mace at its destination once it arrives; without the limit it would slide on
        // at full speed.
        x = std::clamp(x, std::min(from, to), std::max(from, to));
        t.setPosition({float(x), p.y, p.z});

        // Shrinks as the devil rises. A gap of 1.0 winds up; below 0.2, or negative once the devil
        // is higher than the mace, it strikes.
        const double gap = double(p.y) - double(devil->transform().position().y);
        if (gap > kWindUpGap) {
            rest(*mace);
        } else if (gap >= kStrikeGap) {
            t.setRotation(std::clamp(t.rotation() + kWindUpDegPerSec * float(dt), 0.f, kMaxTurn));
        } else {
            // The blow undoes the wind-up ten times as fast: a full 120 degrees takes 1.2 s to
            // build and 0.12 s to release. The head stays enabled until rest() switches it off.
            t.setRotation(std::clamp(t.rotation() - kStrikeDegPerSec * float(dt), 0.f, kMaxTurn));
            // Heard as the blow begins, not restarted in each frame of it.
            if (setHead(*mace, true)) playSound(Sound_gada);
        }
    }
    gadaTimer += dt;
    if (gadaTimer >= activeTime) endLife();
}

void W4_gada::onCopied(const CopyMap& map) {
    for (GameObject*& mace : gada) remap(mace, map);
}

void W4_gada::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["unlockedGada"] = unlockedGada;
    out["interval"] = interval;
    out["devilNo"] = devilNo;
    out["lastX"] = lastX;
    out["destinationX"] = destinationX;
    out["gadaTimer"] = gadaTimer;
}

// Three maces pivoted at their grip, the head 2.7 units to the right at rest, one above the
// other so their blows do not cross; the trigger area across the river counts the devils as
// they come up and kills nothing.
GameObject& W4_gada::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W4_gada");
    auto& weapon = root.addComponent<W4_gada>();
    root.addComponent<BoxCollider2D>(Vec2{9, 1.2f}).offset = {3.875f, -4.6f};
    root.getComponent<BoxCollider2D>()->isTrigger = true;
    const float heights[3] = {3.0f, 2.0f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        GameObject& mace = scene.createObject("gada" + std::to_string(k + 1), &root);
        mace.transform().setPosition({0, heights[k], 0});
        WeaponParts::picture(scene, "gadaPicture" + std::to_string(k + 1), "weapon_mace", {3.4f, 1.0f}, {1.6f, 0, 0},
                             &mace);
        auto& head = WeaponParts::killer(mace, "Weapon", BoxCollider2D({1.0f, 1.0f}));
        head.offset = {float(W4_gada::kReach), 0};
        head.setEnabled(false);
        weapon.gada[std::size_t(k)] = &mace;
    }
    return root;
}

}  // namespace tvm
