#include "platform/render/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace tvm {

void Backdrop::draw(RenderBackend& out, std::string_view image, PixelRect rect, Color tint, Vec2 viewSize, bool flipX) {
    const float w = rect.size.x, h = rect.size.y;
    if (w <= 0 || h <= 0) return;
    const float left = rect.center.x - w / 2, bottom = rect.center.y - h / 2, top = bottom + h;
    // Copies k = first .. last, copy 0 being the picture itself; odd ones are mirrored.
    int first = std::min(0, int(std::floor(-left / w)));
    int last = std::max(0, int(std::ceil((viewSize.x - left) / w)) - 1);
    if (last - first + 1 > kMaxCopies) {
        // A view many pictures wide: keep the copies nearest the picture.
        first = std::max(first, -kMaxCopies / 2);
        last = std::min(last, kMaxCopies / 2);
    }
    for (int k = first; k <= last; ++k) {
        const bool mirrored = (k % 2 != 0) != flipX;
        const float cx = rect.center.x + float(k) * w;
        out.drawImage(image, {{cx, rect.center.y}, {w, h}}, 0, tint, mirrored);
        if (top < viewSize.y)
            out.drawImagePart(image, {{0, 1 - kEdgeRows}, {1, 1}},
                              {{cx, (top + viewSize.y) / 2}, {w, viewSize.y - top}}, tint, mirrored);
        if (bottom > 0)
            out.drawImagePart(image, {{0, 0}, {1, kEdgeRows}}, {{cx, bottom / 2}, {w, bottom}}, tint, mirrored);
    }
}

}  // namespace tvm
