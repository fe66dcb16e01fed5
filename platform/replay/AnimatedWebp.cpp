/*
 * Collects frames scaled to one common size and encodes them as a looping animated WebP within a
 * byte limit. addFrame takes the size from the first frame it stores and keeps the pixels
 * uncompressed; encode then runs encodeAt over those same frames at falling quality, and write
 * puts the result on disk. Encoding changes no member, so it can be repeated with another limit.
 */
#include "platform/replay/AnimatedWebp.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace tvm {

AnimatedWebp::AnimatedWebp(int maxWidth, int maxHeight) : maxW_(maxWidth), maxH_(maxHeight) {}

// The buffer must hold widthPx * heightPx * 4 bytes without padding between rows; its pixels are
// copied, so the caller may reuse it.
void AnimatedWebp::addFrame(const std::uint8_t* rgba, int widthPx, int heightPx, int durationMs) {
    if (widthPx < 1 || heightPx < 1) return;
    if (frames_.empty()) {
        // The first frame sets the picture's size: the largest that fits, in the frame's shape.
        const double scale = std::min({1.0, double(maxW_) / widthPx, double(maxH_) / heightPx});
        // With limits of 480 x 480, a 1080 x 1920 frame gets scale 0.25 and becomes 270 x 480; the
        // 1.0 above prevents enlarging. Later frames are stretched to this size whatever their
        // shape.
        w_ = std::max(1, int(widthPx * scale + 0.5));
        h_ = std::max(1, int(heightPx * scale + 0.5));
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return;
    picture.use_argb = 1;
    picture.width = widthPx;
    picture.height = heightPx;
    bool ok = WebPPictureImportRGBA(&picture, rgba, widthPx * 4) && WebPPictureRescale(&picture, w_, h_);
    if (ok) {
        // The bytes kept are libwebp's own ARGB words, not the RGBA order passed in; encodeAt
        // copies them back unchanged. Rows are copied singly because argb_stride may exceed the
        // width.
        Frame f{std::vector<std::uint8_t>(std::size_t(w_) * std::size_t(h_) * 4), std::max(1, durationMs)};
        for (int y = 0; y < h_; ++y)
            std::memcpy(f.rgba.data() + std::size_t(y) * std::size_t(w_) * 4,
                        picture.argb + std::size_t(y) * std::size_t(picture.argb_stride), std::size_t(w_) * 4);
        frames_.push_back(std::move(f));
    } else {
        Log::warning("A frame of the clip could not be scaled");
    }
    WebPPictureFree(&picture);
}

std::string AnimatedWebp::encodeAt(float quality) const {
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) return {};
    options.anim_params.loop_count = 0;
    options.allow_mixed = 0;
    config.quality = quality;
    config.method = 1;  // fast: a clip is made while a player waits
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(w_, h_, &options);
    if (!encoder) return {};
    std::string out;
    bool ok = true;
    int timestampMs = 0;
    for (const Frame& f : frames_) {
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) {
            ok = false;
            break;
        }
        picture.use_argb = 1;
        picture.width = w_;
        picture.height = h_;
        ok = WebPPictureAlloc(&picture);
        if (ok) {
            for (int y = 0; y < h_; ++y)
                std::memcpy(picture.argb + std::size_t(y) * std::size_t(picture.argb_stride),
                            f.rgba.data() + std::size_t(y) * std::size_t(w_) * 4, std::size_t(w_) * 4);
            ok = WebPAnimEncoderAdd(encoder, &picture, timestampMs, &config);
        }
        WebPPictureFree(&picture);
        if (!ok) break;
        timestampMs += f.durationMs;
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame marks when the last one ends: frames of 100 and 50 ms are added at 0 and 100,
    // and closed at 150.
    if (ok && WebPAnimEncoderAdd(encoder, nullptr, timestampMs, nullptr) && WebPAnimEncoderAssemble(encoder, &data))
        out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

std::string AnimatedWebp::encode(std::size_t maxBytes) const {
    if (frames_.empty()) return {};
    // Each step encodes all frames afresh. An empty result means the encoder failed, not that the
    // picture was too large, so no lower quality is tried.
    for (float quality : {75.f, 55.f, 35.f, 15.f, 0.f}) {
        std::string bytes = encodeAt(quality);
        if (bytes.empty()) return {};
        if (bytes.size() <= maxBytes) return bytes;
    }
    return {};
}

bool AnimatedWebp::write(const std::string& path, std::size_t maxBytes) const {
    const std::string bytes = encode(maxBytes);
    if (bytes.empty()) {
        Log::warning("The clip " + path + " could not be encoded within " + std::to_string(maxBytes) + " bytes");
        return false;
    }
    bool ok = false;
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        // The close comes first in the expression so that it happens even after a short write;
        // buffered data may fail to reach the disk only here.
        ok = std::fclose(out) == 0 && ok;
    }
    if (!ok) {
        std::remove(path.c_str());
        Log::warning("Cannot write the clip " + path);
    }
    return ok;
}

}  // namespace tvm
