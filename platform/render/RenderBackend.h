#pragma once
// What draws: an SDL renderer (window or offscreen) or a null one that only counts.
// All coordinates are screen pixels with the origin at the bottom left; rotations are degrees,
// counter-clockwise, about the centre of what is drawn.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vec2.h"

namespace tvm {

enum class TextAlign { Left, Center, Right };

/// A screen rectangle in pixels: centre and size.
struct PixelRect {
    Vec2 center;
    Vec2 size;
};

/// A part of an image: fractions of its width and height, from its bottom-left corner.
struct ImagePart {
    Vec2 min{0, 0};
    Vec2 max{1, 1};
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Starts a frame of the given pixel size, cleared to the colour.
    virtual void begin(int widthPx, int heightPx, Color clear) = 0;
    /// Draws the named image (assets/images/<name>.png) stretched over rect, rotated, tinted by
    /// colour (its alpha is the opacity), mirrored horizontally when flipX. A missing image is
    /// logged once and drawn as a visible placeholder.
    virtual void drawImage(std::string_view image, PixelRect rect, float degrees, Color tint, bool flipX = false) = 0;
    /// Draws a part of the named image stretched over rect, upright, tinted, mirrored horizontally
    /// (as a whole: the part's left edge lands on the rect's right) when flipX.
    virtual void drawImagePart(std::string_view image, ImagePart part, PixelRect rect, Color tint, bool flipX) = 0;
    /// Fills a rectangle with a colour.
    virtual void drawRect(PixelRect rect, float degrees, Color color) = 0;
    /// Draws one or more lines of UTF-8 text in DejaVu Sans, lineHeightPx tall, inside box:
    /// aligned horizontally as asked, centred vertically, wrapped at the box's width.
    virtual void drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign align,
                          bool bold) = 0;
    /// Draws text's outline: eight copies of it in the ring's colour, ringPx pixels around where
    /// drawText puts it with the same arguments (nothing when the ring is clear or under half a
    /// pixel). Draw the text itself over it.
    virtual void drawTextRing(std::string_view utf8, PixelRect box, float lineHeightPx, Color ring, float ringPx,
                      TextAlign align, bool bold) {
        if (ring.a <= 0 || ringPx < 0.5f) return;
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) * 0.7853982f;
            drawText(utf8, {{box.center.x + ringPx * std::cos(a), box.center.y + ringPx * std::sin(a)}, box.size},
                     lineHeightPx, ring, align, bold);
        }
    }
    /// The size text would take unwrapped, in pixels.
    virtual Vec2 measureText(std::string_view utf8, float lineHeightPx, bool bold) = 0;
    /// The natural pixel size of an image, or nothing when it cannot be loaded.
    virtual std::optional<Vec2> imageSize(std::string_view image) = 0;
    /// For a scene about to be shown: starts loading the named images in the background, in the
    /// order given (an image drawn before it is ready is finished at once), and releases the images
    /// loaded before that are not named, and the text pictures. An image drawn without being named
    /// is loaded when first drawn.
    virtual void prepareImages(const std::vector<std::string>&) {}
    /// Limits drawing to a rectangle (nothing: no limit), for scrolling lists.
    virtual void setClip(std::optional<PixelRect> rect) = 0;
    /// Ends the frame (presents it when drawing to a window).
    virtual void end() = 0;
    /// Writes the last finished frame to a PNG file; false (and a log line) when it cannot.
    virtual bool savePng(const std::string& path) = 0;
    /// Copies the last finished frame as RGBA pixels, rows top first (clips); false when it cannot.
    virtual bool readPixels(std::vector<std::uint8_t>&, int&, int&) { return false; }
    /// Asks the frame being drawn to be kept for savePng: a window's frame is gone once presented,
    /// so end() copies it first. Offscreen and null backends keep every frame and ignore this.
    virtual void keepNextFrame() {}
};

}  // namespace tvm
