/*
 * Draws a tinted picture in its rectangle, optionally fitted or continued across the window, and
 * writes its settings as JSON.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/render/Backdrop.h"
#include "platform/ui/UiColorJson.h"

namespace tvm {

void Image::draw(const UiDrawContext& ctx, RenderBackend& backend) const {
    const Color c = ctx.tinted(color);
    if (image.empty() || c.a <= 0) return;
    PixelRect r = ctx.rect;
    if (preserveAspect) {
        // An unknown or zero size skips the fit, which would divide by it; the picture then fills
        // the rectangle.
        if (auto natural = backend.imageSize(image); natural && natural->x > 0 && natural->y > 0) {
            // The smaller ratio keeps both sides inside: 200 x 100 in a 100 x 100 rectangle gives
            // 0.5, so 100 x 50.
            const float fit = std::min(r.size.x / natural->x, r.size.y / natural->y);
            r.size = *natural * fit;
        }
    }
    if (fillsWindow)
        Backdrop::draw(backend, image, r, c, ctx.windowPx);
    else
        backend.drawImage(image, r, 0, c);
}

void Image::describe(nlohmann::json& out) const {
    out["image"] = image;
    out["color"] = colorJson(color);
    out["preserveAspect"] = preserveAspect;
    out["fillsWindow"] = fillsWindow;
}

}  // namespace tvm
