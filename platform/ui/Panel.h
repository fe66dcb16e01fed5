#pragma once
// A background: an image tinted by colour, or (with no image) a rectangle filled with colour.
// It takes taps by default, so nothing drawn below it can be tapped through it: a panel that
// covers the screen makes what it holds modal.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/UiElement.h"

namespace tvm {

class Panel : public UiElement {
    TVM_COMPONENT(Panel)
public:
    /// The image's name (assets/images/<name>.png); empty: a plain colour.
    std::string image;
    /// The fill colour, or the image's tint; alpha 0 draws nothing.
    Color color;
    /// Whether taps stop at the panel.
    bool blocksTaps = true;
    /// A modal layer (a dimmed screen holding a dialog): while several are shown, only the one
    /// drawn last is drawn, with what it holds, so that one dialog shows at a time under one dim.
    bool modal = false;

    void draw(const UiDrawContext& ctx, RenderBackend& backend) const override;
    bool catchesPointer() const override { return blocksTaps; }
    void describe(nlohmann::json& out) const override;
    void listImages(std::vector<std::string>& out) const override {
        if (!image.empty()) out.push_back(image);
    }
};

}  // namespace tvm
