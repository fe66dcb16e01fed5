#include "archery/W3_tunira.h"

#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "archery/QuiverShow.h"
#include "platform/core/Engine.h"

namespace tvm {

void W3_tunira::start() {
    addedArrows = kArrowsPerLevel * beginLife(3, false);
    if (Archery* archery = scene().findComponent<Archery>()) {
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

}  // namespace tvm
