/*
 * Takes window, scale and offset unchanged from the virtual screen, so interface and world share
 * one mapping to pixels.
 */
#include "platform/ui/CanvasLayout.h"

#include "platform/core/VirtualScreen.h"

namespace tvm {

CanvasLayout CanvasLayout::forWindow(int widthPx, int heightPx) {
    const VirtualScreen v = VirtualScreen::forWindow(widthPx, heightPx);
    CanvasLayout l;
    l.window = v.window;
    l.scale = v.scale;
    l.offset = v.offset;
    return l;
}

}  // namespace tvm
