#pragma once
// A visible or tappable part of an interface: drawn by the interface system into the rectangle
// its object's UiRect gives it, in hierarchy order (parents before children).

#include "platform/core/Component.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/UiDrawContext.h"

namespace tvm {

class UiElement : public Component {
public:
    /// Draws the element; runs in the interface's draw layer, only while the element is shown.
    virtual void draw(const UiDrawContext&, RenderBackend&) const {}
    /// Whether a pointer landing on the element stops there instead of reaching what lies below.
    virtual bool catchesPointer() const { return false; }

protected:
    UiElement() = default;
    UiElement(const UiElement& other) = default;
};

}  // namespace tvm
