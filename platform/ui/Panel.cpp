/*
 * Paints the element's rectangle with a flat colour or a tinted image, and reports its settings as
 * JSON.
 */
#include "platform/ui/Panel.h"

#include "platform/ui/UiColorJson.h"

namespace tvm {

void Panel::draw(const UiDrawContext& ctx, RenderBackend& backend) const {
    const Color c = ctx.tinted(color);
    if (c.a <= 0) return;
    if (image.empty())
        backend.drawRect(ctx.rect, 0, c);
    else
        backend.drawImage(image, ctx.rect, 0, c);
}

void Panel::describe(nlohmann::json& out) const {
    out["image"] = image;
    out["color"] = colorJson(color);
    out["blocksTaps"] = blocksTaps;
    // Written only when set; a missing key means false.
    if (modal) out["modal"] = true;
}

}  // namespace tvm
