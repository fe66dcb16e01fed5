#pragma once
// A picture stretched over its rectangle, or fitted inside it keeping its proportions.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/UiElement.h"

namespace tvm {

class Image : public UiElement {
    TVM_COMPONENT(Image)
public:
    Image() = default;
    /// An image of the given name (assets/images/<name>.png).
    explicit Image(std::string name) : image(std::move(name)) {}

    /// The image's name; empty draws nothing.
    std::string image;
    /// Tint; its alpha is the opacity.
    Color color;
    /// Fits the picture inside the rectangle at its own aspect ratio, centred.
    bool preserveAspect = false;
    /// A backdrop: the picture goes on around its rectangle until the window is covered (Backdrop).
    bool fillsWindow = false;
    /// Whether taps stop at the image (off: taps pass to what lies below).
    bool blocksTaps = false;

    void draw(const UiDrawContext& ctx, RenderBackend& backend) const override;
    bool catchesPointer() const override { return blocksTaps; }
    void describe(nlohmann::json& out) const override;
    void listImages(std::vector<std::string>& out) const override {
        if (!image.empty()) out.push_back(image);
    }
};

}  // namespace tvm
