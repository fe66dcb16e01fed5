#pragma once
// Draws with SDL's renderer, into a window or offscreen into a surface (which needs no display:
// it works with the dummy video driver). Images come from <assetDir>/images/<name>.png, fonts from
// <assetDir>/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf; everything loaded is cached.
// A missing image is logged once and drawn as a magenta and black checker; a missing font is
// logged once and its text skipped.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace tvm {

class SdlRenderBackend : public RenderBackend {
public:
    /// A renderer for the window: accelerated with vsync, or the software one when that fails.
    /// Null (and a log line) when neither can be made.
    static std::unique_ptr<SdlRenderBackend> forWindow(SDL_Window* window, std::string assetDir = defaultAssetDir());
    /// A software renderer drawing into a widthPx x heightPx surface; it follows begin()'s size.
    /// Null (and a log line) when it cannot be made.
    static std::unique_ptr<SdlRenderBackend> offscreen(int widthPx, int heightPx,
                                                       std::string assetDir = defaultAssetDir());
    /// The build's asset folder.
    static std::string defaultAssetDir();

    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void begin(int widthPx, int heightPx, Color clear) override;
    void drawImage(std::string_view image, PixelRect rect, float degrees, Color tint, bool flipX = false) override;
    void drawImagePart(std::string_view image, ImagePart part, PixelRect rect, Color tint, bool flipX) override;
    void drawRect(PixelRect rect, float degrees, Color color) override;
    void drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign align,
                  bool bold) override;
    Vec2 measureText(std::string_view utf8, float lineHeightPx, bool bold) override;
    std::optional<Vec2> imageSize(std::string_view image) override;
    void setClip(std::optional<PixelRect> rect) override;
    void end() override;
    bool savePng(const std::string& path) override;
    void keepNextFrame() override { keepNext_ = true; }

    /// The SDL renderer drawn with.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The folder images and fonts are read from.
    const std::string& assetDir() const { return assetDir_; }
    /// Number of text pictures kept in the cache now.
    std::size_t cachedTextCount() const { return textCache_.size(); }

    /// Text pictures kept at most; the least recently drawn go first.
    static constexpr std::size_t kTextCacheLimit = 512;

private:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool missing = false;
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    using TextCacheList = std::list<std::pair<std::string, TextPicture>>;

    SdlRenderBackend(std::string assetDir, SDL_Window* window);
    bool makeOffscreenTarget(int widthPx, int heightPx);
    void dropTextures();
    const Image& image(std::string_view name);
    SDL_Texture* placeholder();
    SDL_Texture* whitePixel();
    TTF_Font* font(int pixelSize, bool bold);
    const TextPicture* textPicture(std::string_view utf8, int pixelSize, bool bold, Color color, int wrapPx,
                                   TextAlign align);
    void copy(SDL_Texture* texture, PixelRect rect, float degrees, bool flipX, const SDL_Rect* source = nullptr);
    SDL_Surface* readFrame();

    std::string assetDir_;
    SDL_Window* window_ = nullptr;     // not owned; null offscreen
    SDL_Surface* target_ = nullptr;    // the offscreen frame, owned
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* kept_ = nullptr;      // a window frame copied for savePng, owned
    bool keepNext_ = false;
    long framesEnded_ = 0;
    long keptFrame_ = -1;              // which frame kept_ holds
    bool frameFinished_ = false;
    bool ttfReady_ = false;
    int frameW_ = 0;
    int frameH_ = 0;
    std::unordered_map<std::string, Image> images_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* white_ = nullptr;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_set<std::string> missingFonts_;
    TextCacheList textLru_;
    std::unordered_map<std::string, TextCacheList::iterator> textCache_;
};

}  // namespace tvm
