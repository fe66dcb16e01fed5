/*
 * Finds the button's caption and writes its state as JSON; the "label" key is left out when there
 * is no Label.
 */
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace tvm {

Label* Button::label() const { return gameObject().getComponentInChildren<Label>(); }

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["onClick"] = onClick.describe();
    if (const Label* l = label()) out["label"] = l->text();
}

}  // namespace tvm
