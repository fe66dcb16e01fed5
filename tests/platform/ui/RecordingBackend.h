#pragma once
// A render backend for the interface tests: records every call in order, clips included.
// Text is measured as 0.5 line heights per byte, so widths are predictable.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace tvm {

class RecordingBackend : public RenderBackend {
public:
    enum class Kind { Image, Rect, Text, Clip };
    struct Call {
        Kind kind;
        std::string name;  // image name or text
        PixelRect rect;    // drawn rectangle, text box or clip (size 0 when the clip is cleared)
        Color color;
        float lineHeightPx = 0;
        bool clipped = false;  // for Clip: whether a clip was set
    };

    std::vector<Call> calls;
    std::map<std::string, Vec2, std::less<>> imageSizes;

    void begin(int, int, Color) override { calls.clear(); }
    void drawImage(std::string_view image, PixelRect rect, float, Color tint, bool) override {
        calls.push_back({Kind::Image, std::string(image), rect, tint});
    }
    void drawImagePart(std::string_view image, ImagePart, PixelRect rect, Color tint, bool) override {
        calls.push_back({Kind::Image, std::string(image), rect, tint});
    }
    void drawRect(PixelRect rect, float, Color color) override { calls.push_back({Kind::Rect, "", rect, color}); }
    void drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign, bool) override {
        calls.push_back({Kind::Text, std::string(utf8), box, color, lineHeightPx});
    }
    Vec2 measureText(std::string_view utf8, float lineHeightPx, bool) override {
        return {float(utf8.size()) * lineHeightPx * 0.5f, lineHeightPx};
    }
    std::optional<Vec2> imageSize(std::string_view image) override {
        auto it = imageSizes.find(image);
        if (it == imageSizes.end()) return std::nullopt;
        return it->second;
    }
    void setClip(std::optional<PixelRect> rect) override {
        calls.push_back({Kind::Clip, "", rect.value_or(PixelRect{}), {}, 0, rect.has_value()});
    }
    void end() override {}
    bool savePng(const std::string&) override { return false; }

    /// Index of the first call drawing this text or image, or -1.
    int indexOf(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].name == name) return int(i);
        return -1;
    }
};

}  // namespace tvm
