#pragma once
// Draws an image at its object's world position, rotation and scale. World art is rasterised at
// 200 pixels per world unit, so without a size an image covers its natural pixels / 200 units.

#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace tvm {

class SpriteRenderer : public Component {
    TVM_COMPONENT(SpriteRenderer)
public:
    /// Pixels of world art per world unit.
    static constexpr float kArtPixelsPerUnit = 200;

    SpriteRenderer() = default;
    /// A sprite showing the named image (assets/images/<image>.png).
    explicit SpriteRenderer(std::string image) : image_(std::move(image)) {}

    /// The image's name, without folder or extension; empty draws nothing.
    const std::string& image() const { return image_; }
    /// Shows another image.
    void setImage(std::string image) { image_ = std::move(image); }

    /// The size in world units before the object's scale; nothing: the image's natural size.
    std::optional<Vec2> size() const { return size_; }
    /// Sets the size in world units (nothing: the image's natural size).
    void setSize(std::optional<Vec2> size) { size_ = size; }

    /// The tint; its alpha is the opacity.
    Color color() const { return color_; }
    /// Sets the tint and opacity.
    void setColor(Color color) { color_ = color; }

    /// Higher orders are drawn later (on top); equal orders in creation order.
    int sortingOrder() const { return sortingOrder_; }
    /// Sets the draw order.
    void setSortingOrder(int order) { sortingOrder_ = order; }

    /// Whether the image is mirrored left to right.
    bool flipX() const { return flipX_; }
    /// Mirrors the image left to right.
    void setFlipX(bool flip) { flipX_ = flip; }

    /// Whether the image is a backdrop that covers the whole view around it (Backdrop): mirrored
    /// copies beside it, its top and bottom rows stretched above and below. Drawn upright.
    bool fillsView() const { return fillsView_; }
    /// Makes the image a backdrop covering the view, or an ordinary sprite again.
    void setFillsView(bool fills) { fillsView_ = fills; }

    /// Whether the image is loaded only once the sprite is shown (one of several alternative
    /// backdrops, say, of which one is chosen as the scene starts), not with the scene while hidden.
    bool loadedWhenShown() const { return loadedWhenShown_; }
    /// Loads the image only once the sprite is shown (or always with the scene, the default).
    void setLoadedWhenShown(bool later) { loadedWhenShown_ = later; }

    void listImages(std::vector<std::string>& out) const override {
        if (!image_.empty()) out.push_back(image_);
    }
    void listImagesWhileHidden(std::vector<std::string>& out) const override {
        if (!loadedWhenShown_) listImages(out);
    }

    /// The size in world units before scale, given the image's natural pixel size (nothing when it
    /// cannot be loaded: one unit square, so a missing picture still shows where it belongs).
    Vec2 worldSize(std::optional<Vec2> naturalPixels) const;

private:
    std::string image_;
    std::optional<Vec2> size_;
    Color color_;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool fillsView_ = false;
    bool loadedWhenShown_ = false;
};

}  // namespace tvm
