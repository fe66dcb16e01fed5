#include "platform/ui/Label.h"

#include "platform/ui/UiColorJson.h"

namespace tvm {

std::string_view alignmentName(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return "left";
        case TextAlign::Center: return "center";
        case TextAlign::Right: return "right";
    }
    return "center";
}

void Label::draw(const UiDrawContext& ctx, RenderBackend& backend) const {
    const Color c = ctx.tinted(color);
    if (text_.empty() || c.a <= 0) return;
    backend.drawText(text_, ctx.rect, fontSize * ctx.pixelsPerUnit, c, alignment, bold);
}

void Label::describe(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize;
    out["color"] = colorJson(color);
    out["alignment"] = std::string(alignmentName(alignment));
    out["bold"] = bold;
}

}  // namespace tvm
