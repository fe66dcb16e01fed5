#pragma once
// The root of an interface: its descendants are interface elements laid out on the 1067 x 600
// canvas (origin bottom-left, y up), which is scaled uniformly to fit the window and centred.
// The canvas object's own transform is ignored; canvases draw over the world.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/ui/CanvasLayout.h"

namespace tvm {

class Canvas : public Component {
    TVM_COMPONENT(Canvas)
public:
    bool rootsInterface() const override { return true; }

    /// Canvases with a higher order are drawn above, and take taps before, those with a lower one;
    /// equal orders stack in creation order.
    int sortingOrder = 0;

    /// The canvas's placement in the engine's current window.
    CanvasLayout layout() const;
    /// Screen pixels per canvas pixel in the current window.
    float scale() const { return layout().scale; }
    /// Screen position (pixels) of the canvas's bottom-left corner in the current window.
    Vec2 offset() const { return layout().offset; }

    void describe(nlohmann::json& out) const override;
};

}  // namespace tvm
