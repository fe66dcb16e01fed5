/*
 * Each draw call becomes a Call record and a step of a running count, and begin() empties the
 * record so that it covers one frame while the counts go on. Questions about size are still
 * answered: text from fixed ratios, images from the header of their PNG file. Image answers are
 * kept in sizes_, which setImageSize() writes too, so a size set there wins over the file.
 */
#include "platform/render/NullRenderBackend.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "platform/core/Log.h"

namespace tvm {
namespace {

// Average advance and line spacing of DejaVu Sans, relative to its pixel size.
constexpr float kAverageAdvance = 0.6f;
constexpr float kLineSpacing = 1.17f;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

}  // namespace

// Reads just the 24 bytes it needs: an 8-byte signature, the first chunk's length and type, then
// width and height as big-endian 32-bit numbers at offsets 16 and 20. Bytes 0, 0, 1, 0 give 256. A
// shorter file fails the read and gives nothing.
std::optional<Vec2> NullRenderBackend::pngFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin())) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR") return std::nullopt;
    const std::uint32_t w = bigEndian32(head.data() + 16), h = bigEndian32(head.data() + 20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{float(w), float(h)};
}

NullRenderBackend::NullRenderBackend(std::string assetDir)
    : assetDir_(assetDir.empty() ? std::string(TVM_BUILD_ASSET_DIR) : std::move(assetDir)) {}

void NullRenderBackend::begin(int widthPx, int heightPx, Color clear) {
    ++framesBegun_;
    width_ = widthPx;
    height_ = heightPx;
    clear_ = clear;
    clip_.reset();
    calls_.clear();
}

void NullRenderBackend::drawImage(std::string_view image, PixelRect rect, float degrees, Color tint, bool flipX) {
    ++imageCount_;
    lastImage_ = std::string(image);
    calls_.push_back({CallKind::Image, lastImage_, rect, degrees, tint, flipX, 0});
}

// The part is dropped, so the record shows an upright draw of the whole image, counted in
// imageCount_ like any other.
void NullRenderBackend::drawImagePart(std::string_view image, ImagePart, PixelRect rect, Color tint, bool flipX) {
    drawImage(image, rect, 0, tint, flipX);
}

void NullRenderBackend::drawRect(PixelRect rect, float degrees, Color color) {
    ++rectCount_;
    calls_.push_back({CallKind::Rect, {}, rect, degrees, color, false, 0});
}

void NullRenderBackend::drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign,
                                 bool) {
    ++textCount_;
    lastText_ = std::string(utf8);
    calls_.push_back({CallKind::Text, lastText_, box, 0, color, false, lineHeightPx});
}

Vec2 NullRenderBackend::measureText(std::string_view utf8, float lineHeightPx, bool) {
    return approximateTextSize(utf8, lineHeightPx);
}

// The widest line sets the width and the number of lines the height: "ab\ncde" at 10 pixels has 3
// columns and 2 lines, so 18 by 23.4.
Vec2 NullRenderBackend::approximateTextSize(std::string_view utf8, float lineHeightPx) {
    if (utf8.empty()) return {0, 0};
    int lines = 1, column = 0, widest = 0;
    for (unsigned char ch : utf8) {
        if (ch == '\n') {
            ++lines;
            column = 0;
        } else if ((ch & 0xC0) != 0x80) {  // count code points, not continuation bytes
            widest = std::max(widest, ++column);
        }
    }
    return {float(widest) * kAverageAdvance * lineHeightPx, float(lines) * kLineSpacing * lineHeightPx};
}

std::optional<Vec2> NullRenderBackend::imageSize(std::string_view image) {
    if (auto it = sizes_.find(image); it != sizes_.end()) return it->second;
    std::optional<Vec2> size;
    // Image names are plain file stems; anything naming another folder is not an image of ours.
    if (!image.empty() && image.find_first_of("/\\") == std::string_view::npos && image.find("..") == std::string_view::npos)
        size = pngFileSize(assetDir_ + "/images/" + std::string(image) + ".png");
    // A failed or refused lookup is stored as well, so a file that appears later goes unnoticed
    // unless setImageSize() replaces the entry.
    sizes_.emplace(std::string(image), size);
    return size;
}

void NullRenderBackend::setImageSize(const std::string& image, std::optional<Vec2> pixels) { sizes_[image] = pixels; }

bool NullRenderBackend::savePng(const std::string& path) {
    Log::warning("Cannot write " + path + ": nothing is drawn without a renderer");
    return false;
}

}  // namespace tvm
