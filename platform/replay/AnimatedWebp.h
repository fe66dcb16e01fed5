#pragma once
// An animated WebP picture made of frames of the screen, scaled to fit a size and encoded with
// libwebp's animation encoder, at the best quality that stays within a size in bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace tvm {

class AnimatedWebp {
public:
    /// Frames are scaled to fit within maxWidth x maxHeight pixels, keeping their shape.
    AnimatedWebp(int maxWidth, int maxHeight);

    /// Adds a frame of widthPx x heightPx RGBA pixels (rows top first), shown for durationMs.
    void addFrame(const std::uint8_t* rgba, int widthPx, int heightPx, int durationMs);
    /// How many frames have been added.
    std::size_t frames() const { return frames_.size(); }
    /// The encoded picture, at most maxBytes long (quality is lowered until it fits); empty when
    /// there are no frames, or it cannot fit.
    std::string encode(std::size_t maxBytes) const;
    /// Encodes and writes the picture; false (and a log line) when it cannot.
    bool write(const std::string& path, std::size_t maxBytes) const;

private:
    std::string encodeAt(float quality) const;

    struct Frame {
        std::vector<std::uint8_t> rgba;
        int durationMs;
    };
    int maxW_;
    int maxH_;
    int w_ = 0;
    int h_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace tvm
