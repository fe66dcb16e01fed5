#pragma once
// A backend that draws nothing and records what it was asked to draw: for tests and headless runs.
// Image sizes come from the PNG files' headers in the asset folder (or from setImageSize), so that
// layouts depending on natural sizes come out as they do with the SDL backend.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace tvm {

class NullRenderBackend : public RenderBackend {
public:
    enum class CallKind { Image, Rect, Text };
    /// One recorded draw call; name is the image's name or the text.
    struct Call {
        CallKind kind;
        std::string name;
        PixelRect rect;
        float degrees = 0;
        Color color;
        bool flipX = false;
        float lineHeightPx = 0;
    };

    /// Reads image sizes from <assetDir>/images (empty: the build's asset folder).
    explicit NullRenderBackend(std::string assetDir = {});

    void begin(int widthPx, int heightPx, Color clear) override;
    void drawImage(std::string_view image, PixelRect rect, float degrees, Color tint, bool flipX = false) override;
    void drawImagePart(std::string_view image, ImagePart part, PixelRect rect, Color tint, bool flipX) override;
    void drawRect(PixelRect rect, float degrees, Color color) override;
    void drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign align,
                  bool bold) override;
    Vec2 measureText(std::string_view utf8, float lineHeightPx, bool bold) override;
    std::optional<Vec2> imageSize(std::string_view image) override;
    void setClip(std::optional<PixelRect> rect) override { clip_ = rect; }
    void end() override { ++framesEnded_; }
    bool savePng(const std::string& path) override;

    /// Fixes the natural size reported for an image (nothing: it cannot be loaded).
    void setImageSize(const std::string& image, std::optional<Vec2> pixels);

    /// The calls of the current (or last) frame, in order; begin() clears them.
    const std::vector<Call>& calls() const { return calls_; }
    /// Draw calls of each kind since construction.
    std::size_t imageCount() const { return imageCount_; }
    std::size_t rectCount() const { return rectCount_; }
    std::size_t textCount() const { return textCount_; }
    /// Frames begun and ended since construction.
    long framesBegun() const { return framesBegun_; }
    long framesEnded() const { return framesEnded_; }
    /// The last image and text drawn (empty when none yet).
    const std::string& lastImage() const { return lastImage_; }
    const std::string& lastText() const { return lastText_; }
    /// The size and colour of the last begin().
    int width() const { return width_; }
    int height() const { return height_; }
    Color clearColor() const { return clear_; }
    /// The current clip rectangle.
    std::optional<PixelRect> clip() const { return clip_; }

    /// The width and height in a PNG file's header, read without decoding it; nothing when the
    /// file cannot be read or is not a PNG.
    static std::optional<Vec2> pngFileSize(const std::string& path);
    /// A deterministic guess at the size of text in DejaVu Sans, used where no font is loaded.
    static Vec2 approximateTextSize(std::string_view utf8, float lineHeightPx);

private:
    std::string assetDir_;
    std::map<std::string, std::optional<Vec2>, std::less<>> sizes_;
    std::vector<Call> calls_;
    std::size_t imageCount_ = 0;
    std::size_t rectCount_ = 0;
    std::size_t textCount_ = 0;
    long framesBegun_ = 0;
    long framesEnded_ = 0;
    std::string lastImage_;
    std::string lastText_;
    int width_ = 0;
    int height_ = 0;
    Color clear_;
    std::optional<PixelRect> clip_;
};

}  // namespace tvm
