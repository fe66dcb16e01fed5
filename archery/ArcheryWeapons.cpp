#include "archery/ArcheryWeapons.h"

#include <string>
#include <vector>

#include "archery/W1_chakra.h"
#include "archery/W2_lance.h"
#include "archery/W3_tunira.h"
#include "archery/W4_gada.h"
#include "archery/W5_sword.h"
#include "archery/Weapon_fly.h"
#include "archery/Weapon_generate.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace tvm {
namespace {

// Draw order: icons behind the devils' pop-ups, weapons over the devils, under the arrow.
constexpr int kOrderIcon = -5;
constexpr int kOrderWeapon = 3;
// Where hidden templates and icons wait: below the view.
constexpr Vec3 kHome{3.875f, -6.5f, 0};
constexpr float kIconSize = 1.3f;

GameObject& picture(Scene& scene, const std::string& name, const std::string& image, Vec2 size, Vec3 at,
                    GameObject* parent, int order = kOrderWeapon) {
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
    const float heights[3] = {3.6f, 2.5f, 1.4f};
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
void sound(Scene& scene, const std::string& name, const std::string& clip, bool loop = false) {
    auto& source = scene.createObject(name).addComponent<AudioSource>();
    source.clip = clip;
    source.loop = loop;
}

}  // namespace

void ArcheryWeapons::build(Scene& scene, GameObject& group) {
    std::vector<GameObject*> templates{&chakra(scene, group), &lances(scene, group), &quiver(scene, group),
                                       &maces(scene, group), &swords(scene, group)};
    templates.resize(Weapon_generate::kWeapons, nullptr);
    for (GameObject* t : templates)
        if (t) t->setActive(false);

    for (int i = 0; i < Weapon_generate::kWeapons; ++i) {
        GameObject& icon = picture(scene, "weapon" + std::to_string(i), "weapon_icon" + std::to_string(i + 1),
                                   {kIconSize, kIconSize}, kHome, &group, kOrderIcon);
        icon.addComponent<Rigidbody2D>().movedByPosition = true;
        icon.addComponent<CircleCollider2D>(kIconSize * 0.48f).isTrigger = true;
        icon.addComponent<Weapon_fly>().weapons = templates;
        icon.setActive(false);
    }

    sound(scene, "ChakraSound", "weapon_discus", true);
    sound(scene, "LanceSound", "weapon_lance");
    sound(scene, "GadaSound", "weapon_mace");
    sound(scene, "BarrowSound", "weapon_sword");

    scene.createObject("Weapon_generate").addComponent<Weapon_generate>().weapons = templates;
}

}  // namespace tvm
