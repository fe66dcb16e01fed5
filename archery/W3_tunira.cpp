#include "archery/W3_tunira.h"

#include <nlohmann/json.hpp>

#include "archery/Archery.h"
#include "platform/core/Engine.h"

namespace tvm {

void W3_tunira::start() {
    addedArrows = kArrowsPerLevel * beginLife(3, false);
    if (Archery* archery = scene().findComponent<Archery>()) {
        archery->no_of_arrow += addedArrows;
        archery->displayArrowOnTop();
    }
}

void W3_tunira::update() { endLife(); }

void W3_tunira::describe(nlohmann::json& out) const {
    ArcheryWeapon::describe(out);
    out["addedArrows"] = addedArrows;
}

}  // namespace tvm
