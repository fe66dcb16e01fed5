#include "archery/ArcheryWeapons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archery/W10_fire.h"
#include "archery/W1_chakra.h"
#include "archery/W2_lance.h"
#include "archery/W3_tunira.h"
#include "archery/W4_gada.h"
#include "archery/W5_sword.h"
#include "archery/W6_arrowShower.h"
#include "archery/W7_lightning.h"
#include "archery/W8_rain.h"
#include "archery/W9_axe.h"
#include "archery/WeaponCatalogue.h"
#include "archery/Weapon_fly.h"
#include "archery/Weapon_generate.h"
#include "duel/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {
namespace {

// Where hidden templates and icons wait: below the view.
constexpr Vec3 kHome{3.875f, -6.5f, 0};
constexpr float kIconSize = 1.3f;

GameObject& picture(Scene& scene, const std::string& name, const std::string& image, Vec2 size, Vec3 at,
                    GameObject* parent, int order = SceneKit::kOrderWeapon) {
    GameObject& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& sprite = o.addComponent<SpriteRenderer>(image);
    sprite.setSize(size);
    sprite.setSortingOrder(order);
    return o;
}

// A part that kills what it sweeps across: moved by setting its position, its collider a trigger
// carrying the kill tag.
template <class Shape>
Shape& killer(GameObject& part, const std::string& tag, Shape&& shape) {
    part.setTag(tag);
    part.addComponent<Rigidbody2D>().movedByPosition = true;
    Shape& c = part.addComponent<Shape>(shape);
    c.isTrigger = true;
    return c;
}

GameObject& templateRoot(Scene& scene, GameObject& group, const std::string& name) {
    GameObject& root = scene.createObject(name, &group);
    root.transform().setPosition({0, 0, 0});
    return root;
}

// The discus: a toothed ring 1.3 units across, starting where its first frame puts it.
GameObject& chakra(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W1_chakra");
    auto& weapon = root.addComponent<W1_chakra>();
    GameObject& disc = picture(scene, "chakra", "weapon_chakra", {1.3f, 1.3f}, {0.76f, 0, 0}, &root);
    killer(disc, "Weapon", CircleCollider2D(0.6f));
    weapon.chakra = &disc;
    return root;
}

// Three lances hanging point down, 4.4 units long, their centre at the weapon's height: above
// the view at a top, reaching down to y = 0.1 at a bottom. The head kills.
GameObject& lances(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W2_lance");
    auto& weapon = root.addComponent<W2_lance>();
    for (int i = 0; i < 3; ++i) {
        GameObject& lance = picture(scene, "lance" + std::to_string(i + 1), "weapon_lance", {0.55f, 4.4f},
                                    {float(W2_lance::kParkedX), float(W2_lance::kTopY), 0}, &root);
        killer(lance, "Weapon", BoxCollider2D({0.45f, 1.6f})).offset = {0, -1.4f};
        weapon.lances[std::size_t(i)] = &lance;
    }
    return root;
}

// The quiver shows for the one frame it lives, by the archer.
GameObject& quiver(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W3_tunira");
    root.addComponent<W3_tunira>();
    picture(scene, "quiver", "weapon_quiver", {0.9f, 1.8f}, {-5.2f, -1.5f, 0}, &root);
    return root;
}

// Three maces pivoted at their grip, the head 2.7 units to the right at rest, one above the
// other so their blows do not cross; the trigger area across the river counts the devils as
// they come up and kills nothing.
GameObject& maces(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W4_gada");
    auto& weapon = root.addComponent<W4_gada>();
    root.addComponent<BoxCollider2D>(Vec2{9, 1.2f}).offset = {3.875f, -4.6f};
    root.getComponent<BoxCollider2D>()->isTrigger = true;
    const float heights[3] = {3.0f, 2.0f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        GameObject& mace = scene.createObject("gada" + std::to_string(k + 1), &root);
        mace.transform().setPosition({0, heights[k], 0});
        picture(scene, "gadaPicture" + std::to_string(k + 1), "weapon_mace", {3.4f, 1.0f}, {1.6f, 0, 0}, &mace);
        auto& head = killer(mace, "Weapon", BoxCollider2D({1.0f, 1.0f}));
        head.offset = {float(W4_gada::kReach), 0};
        head.setEnabled(false);
        weapon.gada[std::size_t(k)] = &mace;
    }
    return root;
}

// Three swords of growing length hanging from a pivot above the view, starting turned 100
// degrees to the left so that their sweep is even about the vertical; the whole blade kills.
GameObject& swords(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W5_sword");
    auto& weapon = root.addComponent<W5_sword>();
    const float lengths[3] = {4.2f, 5.2f, 6.4f};
    for (int i = 0; i < 3; ++i) {
        const float length = lengths[i];
        GameObject& sword = scene.createObject("sword" + std::to_string(i + 1), &root);
        sword.transform().setPosition({3.875f, 5.6f, 0});
        sword.transform().setRotation(-100);
        picture(scene, "swordPicture" + std::to_string(i + 1), "weapon_sword", {0.7f * length / 4.2f, length},
                {0, -length / 2, 0}, &sword);
        killer(sword, "Weapon", BoxCollider2D({0.45f, length * 0.8f})).offset = {0, -length * 0.5f};
        weapon.swords[std::size_t(i)] = &sword;
    }
    return root;
}

// At the scene's root: a weapon still sounds after the end of the game hides the icons' group.
// The shower: the spinning shield at the middle of the field (it does not kill) and the arrow
// it copies, an arrow as the archer's that kills what it flies through.
GameObject& shower(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W6_arrowShower");
    root.addComponent<W6_arrowShower>();
    picture(scene, "Rotating_shield", "weapon_shield", {1.4f, 1.4f}, {0, 0, 0}, &root, SceneKit::kOrderWeapon + 1);
    GameObject& arrow = picture(scene, "arrow_w5", "tovin_arrow", {1.1f, 0.22f}, {0, 0, 0}, &root);
    killer(arrow, "Weapon", BoxCollider2D({1.0f, 0.16f}));
    arrow.setActive(false);
    return root;
}

// A lightning segment one unit long along +x before its scale; its first child marks its far
// end, where the next segment of the bolt starts. It stands still, so it is a fixed trigger.
GameObject& lightning(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = templateRoot(scene, group, "W7_lightning");
    root.addComponent<W7_lightning>().cam = &camera;
    GameObject& beam = scene.createObject("Bajra", &root);
    beam.setTag("Weapon");
    scene.createObject("BajraEnd", &beam).transform().setLocalPosition({1, 0, 0});
    picture(scene, "BajraPicture", "weapon_bolt", {1.1f, 0.4f}, {0.5f, 0, 0}, &beam, SceneKit::kOrderWeapon + 2);
    auto& c = beam.addComponent<BoxCollider2D>(Vec2{1, 0.22f});
    c.offset = {0.5f, 0};
    c.isTrigger = true;
    beam.setActive(false);
    return root;
}

// The rain: its trigger area over the water (placed by level, killing nothing) and the drop that
// falls under gravity and kills what it falls through.
GameObject& rain(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = templateRoot(scene, group, "W8_rain");
    root.addComponent<W8_rain>().cam = &camera;
    auto& area = root.addComponent<BoxCollider2D>(Vec2{9.5f, 0.5f});
    area.isTrigger = true;
    GameObject& drop = picture(scene, "rainDrop", "weapon_drop", {0.12f, 0.18f}, {0, 5.5f, 0}, &root);
    drop.setTag("RainDrop");
    drop.addComponent<Rigidbody2D>().fixedRotation = true;
    drop.addComponent<CircleCollider2D>(0.05f).isTrigger = true;
    drop.setActive(false);
    return root;
}

// Five axes, each spinning about its grip with the blade 1.6 units out, spread over the river.
GameObject& axes(Scene& scene, GameObject& group) {
    GameObject& root = templateRoot(scene, group, "W9_axe");
    auto& weapon = root.addComponent<W9_axe>();
    const Vec3 grips[5] = {{3.9f, 2.6f, 0}, {1.6f, 0.2f, 0}, {6.2f, 0.2f, 0}, {1.6f, 3.8f, 0}, {6.2f, 3.8f, 0}};
    for (int i = 0; i < 5; ++i) {
        GameObject& axe = scene.createObject("axe" + std::to_string(i + 1), &root);
        axe.transform().setPosition(grips[i]);
        axe.transform().setRotation(float(72 * i));
        picture(scene, "axePicture" + std::to_string(i + 1), "weapon_axe", {2.0f, 1.0f}, {0.98f, 0, 0}, &axe);
        killer(axe, "Weapon", BoxCollider2D({0.9f, 0.9f})).offset = {1.6f, 0};
        weapon.axe[std::size_t(i)] = &axe;
    }
    return root;
}

// Twelve flame frames, each a jet from its source at the frame's position to the right (mirrored
// by the weapon for the right bank), waiting out of view; the whole jet burns.
GameObject& fire(Scene& scene, GameObject& group, Camera& camera) {
    GameObject& root = templateRoot(scene, group, "W10_fire");
    auto& weapon = root.addComponent<W10_fire>();
    weapon.cam = &camera;
    for (int i = 0; i < W10_fire::kFrames; ++i) {
        const float grow = std::min(1.0f, float(i + 1) / 5) * (1 - float(std::max(0, i - 8)) * 0.2f);
        const float length = 7.8f * grow;
        GameObject& frame = scene.createObject("flame" + std::to_string(i + 1), &root);
        frame.setTag("FireFlame");
        frame.transform().setPosition(W10_fire::kParked);
        picture(scene, "flamePicture" + std::to_string(i + 1), "weapon_flame" + std::to_string(i + 1), {8, 2},
                {4, 0, 0}, &frame, SceneKit::kOrderWeapon + 2);
        auto& c = frame.addComponent<BoxCollider2D>(Vec2{length, 1.2f});
        c.offset = {length / 2, 0};
        c.isTrigger = true;
        weapon.flames[std::size_t(i)] = &frame;
    }
    return root;
}

}  // namespace

void ArcheryWeapons::build(Scene& scene, GameObject& group) {
    Camera& camera = *scene.find("Main Camera")->getComponent<Camera>();
    std::vector<GameObject*> templates{&chakra(scene, group),
                                       &lances(scene, group),
                                       &quiver(scene, group),
                                       &maces(scene, group),
                                       &swords(scene, group),
                                       &shower(scene, group),
                                       &lightning(scene, group, camera),
                                       &rain(scene, group, camera),
                                       &axes(scene, group),
                                       &fire(scene, group, camera)};
    for (GameObject* t : templates)
        if (t) t->setActive(false);

    for (int i = 0; i < Weapon_generate::kWeapons; ++i) {
        GameObject& icon = picture(scene, "weapon" + std::to_string(i), WeaponCatalogue::icon(i + 1),
                                   {kIconSize, kIconSize}, kHome, &group, SceneKit::kOrderIcon);
        icon.addComponent<Rigidbody2D>().movedByPosition = true;
        icon.addComponent<CircleCollider2D>(kIconSize * 0.48f).isTrigger = true;
        auto& fly = icon.addComponent<Weapon_fly>();
        fly.weapons = templates;
        fly.weaponIndex = i;
        icon.setActive(false);
    }

    for (const WeaponCatalogue::Weapon& w : WeaponCatalogue::kWeapons)
        if (*w.soundObject) SceneKit::sound(scene, w.soundObject, w.soundClip, w.soundLoops);

    scene.createObject("Weapon_generate").addComponent<Weapon_generate>().weapons = templates;
}

}  // namespace tvm
