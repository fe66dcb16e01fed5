#include "archery/W3_tunira.h"

#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/QuiverShow.h"
#include "archery/WeaponParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace tvm {

void W3_tunira::start() {
    addedArrows = kArrowsPerLevel * beginLife(3, false);
    if (Archery* archery = requiredComponent<Archery>("Archery")) {
        archery->no_of_arrow += addedArrows;
        archery->displayArrowOnTop();
    }
    // The quiver goes in its first frame; its picture stays a moment at the scene's root.
    if (GameObject* picture = gameObject().findChild("quiver")) {
        GameObject& shown = scene().instantiate(*picture);
        shown.transform().setPosition(picture->transform().position());
        shown.addComponent<QuiverShow>();
        shown.setActive(true);
        picture->setActive(false);
    }
}

void W3_tunira::update() { endLife(); }

void W3_tunira::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["addedArrows"] = addedArrows;
}

// The quiver shows for the one frame it lives, by the archer.
GameObject& W3_tunira::buildTemplate(Scene& scene, GameObject& group, Camera&) {
    GameObject& root = WeaponParts::root(scene, group, "W3_tunira");
    root.addComponent<W3_tunira>();
    WeaponParts::picture(scene, "quiver", "weapon_quiver", {0.9f, 1.8f}, {-5.2f, -1.5f, 0}, &root);
    return root;
}

}  // namespace tvm
