/*
 * Works out the canvas's placement from the engine's screen size on each call, so no stored layout
 * can go stale.
 */
#include "platform/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace tvm {

CanvasLayout Canvas::layout() const {
    Engine& e = engine();
    return CanvasLayout::forWindow(e.screenWidth(), e.screenHeight());
}

void Canvas::describe(nlohmann::json& out) const { out["sortingOrder"] = sortingOrder; }

}  // namespace tvm
