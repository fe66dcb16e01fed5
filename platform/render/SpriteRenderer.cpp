/*
 * Picks a sprite's size: the set size, else pixels / 200, else one unit.
 */
#include "platform/render/SpriteRenderer.h"

namespace tvm {

Vec2 SpriteRenderer::worldSize(std::optional<Vec2> naturalPixels) const {
    if (size_) return *size_;
    if (!naturalPixels) return {1, 1};
    return *naturalPixels * (1 / kArtPixelsPerUnit);
}

}  // namespace tvm
