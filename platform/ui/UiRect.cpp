/*
 * Holds an element's size and anchoring for layout and writes them out as JSON.
 */
#include "platform/ui/UiRect.h"

#include <nlohmann/json.hpp>
#include <string>

namespace tvm {

void UiRect::describe(nlohmann::json& out) const {
    out["size"] = {size.x, size.y};
    out["anchor"] = std::string(anchorName(anchor));
    out["stretchToWindow"] = stretchToWindow;
}

}  // namespace tvm
