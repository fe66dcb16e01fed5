#include "platform/ui/CanvasLayout.h"

#include <algorithm>

namespace tvm {

CanvasLayout CanvasLayout::forWindow(int widthPx, int heightPx) {
    CanvasLayout l;
    l.window = {float(std::max(widthPx, 1)), float(std::max(heightPx, 1))};
    l.scale = std::min(l.window.x / kWidth, l.window.y / kHeight);
    l.offset = {(l.window.x - kWidth * l.scale) / 2, (l.window.y - kHeight * l.scale) / 2};
    return l;
}

}  // namespace tvm
