/*
 * Builds the weapon templates first, because every icon and the launcher are then given the full
 * list of them. The icons follow, hidden below the view and carrying a trigger collider, and last
 * come the sounds and the launcher. A template's place in the list is its catalogue row counted
 * from 0, so the order of the rows ties icon, template and index together.
 */
#include "archery/ArcheryWeapons.h"

#include <string>
#include <vector>

#include "archery/ArcheryNames.h"
#include "archery/WeaponCatalogue.h"
#include "archery/WeaponParts.h"
#include "archery/Weapon_fly.h"
#include "archery/Weapon_generate.h"
#include "duel/SceneKit.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"

namespace tvm {
namespace {

// Where hidden icons wait: below the view.
constexpr Vec3 kHome{3.875f, -6.5f, 0};
constexpr float kIconSize = 1.3f;

}  // namespace

void ArcheryWeapons::build(Scene& scene, GameObject& group) {
    // The scene must already hold "Main Camera" with its Camera component when this runs.
    Camera& camera = *scene.find("Main Camera")->getComponent<Camera>();
    std::vector<GameObject*> templates;
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons) {
        GameObject& t = w.build(scene, group, camera);
        t.setActive(false);
        templates.push_back(&t);
    }

    for (int i = 0; i < WeaponCatalogue::kCount; ++i) {
        // Names and indices count from 0 but catalogue icons from 1: the first pass makes
        // weaponIcon(0) with icon(1) and weaponIndex 0.
        GameObject& icon = WeaponParts::picture(scene, ArcheryNames::weaponIcon(i), WeaponCatalogue::icon(i + 1),
                                                {kIconSize, kIconSize}, kHome, &group, SceneKit::kOrderIcon);
        icon.addComponent<Rigidbody2D>().movedByPosition = true;
        // The radius is 1.3 * 0.48 = 0.624, just inside the picture's half width of 0.65.
        icon.addComponent<CircleCollider2D>(kIconSize * 0.48f).isTrigger = true;
        auto& fly = icon.addComponent<Weapon_fly>();
        fly.weapons = templates;
        fly.weaponIndex = i;
        icon.setActive(false);
    }

    // At the scene's root: a weapon still sounds after the end of the game hides the icons' group.
    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
        if (*w.soundObject) SceneKit::sound(scene, w.soundObject, w.soundClip, w.soundLoops);

    scene.createObject("Weapon_generate").addComponent<Weapon_generate>().weapons = templates;
}

}  // namespace tvm
