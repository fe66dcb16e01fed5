#pragma once
// Draws with SDL's renderer, into a window or offscreen into a surface (which needs no display:
// it works with the dummy video driver). Images come from <assetDir>/images/<name>.png, fonts from
// <assetDir>/fonts/DejaVuSans.ttf and DejaVuSans-Bold.ttf; everything loaded is cached.
// A missing image is logged once and drawn as a magenta and black checker; a missing font is
// logged once and its text skipped.
//
// Art comes in several sizes: images/ holds the largest (and gives every image's natural size,
// whichever size is drawn), images@1x/ and images@1.5x/ smaller ones. The smallest that covers
// the window's scale against the 1067 x 600 design is used, chosen again when the window's size
// changes (the images loaded then are loaded again from the other size).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/ImageLoading.h"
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
    void prepareImages(const std::vector<std::string>& names) override;
    /// Takes over images being loaded since before the renderer existed (at start-up, so that
    /// decoding runs while the window's renderer is made); their art folder is used from then on.
    void adoptLoading(std::unique_ptr<ImageLoading> loading);
    void setClip(std::optional<PixelRect> rect) override;
    void end() override;
    bool savePng(const std::string& path) override;
    /// Copies the last finished frame (offscreen: the frame; window: a kept one) as RGBA pixels.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& widthPx, int& heightPx) override;
    void keepNextFrame() override { keepNext_ = true; }

    /// The SDL renderer drawn with.
    SDL_Renderer* renderer() const { return renderer_; }
    /// The folder images and fonts are read from.
    const std::string& assetDir() const { return assetDir_; }
    /// Number of text pictures kept in the cache now.
    std::size_t cachedTextCount() const { return textCache_.size(); }
    /// Whether images named for the scene are still loading in the background.
    bool loadingImages() const { return loading_ != nullptr; }
    /// How many times drawing had to wait for an image to load (it was not ready, or not named).
    long imagesLoadedOnDraw() const { return loadedOnDraw_; }
    /// Where the last frame's drawing time went, in milliseconds: decoding and uploading the images
    /// it had to wait for, the rest of its drawing, and presenting it (or, offscreen, finishing it).
    struct FrameCost {
        double loadingMs = 0;
        double drawingMs = 0;
        double presentingMs = 0;
    };
    /// The last frame's cost, from begin() to the end of end().
    const FrameCost& lastFrameCost() const { return lastCost_; }
    /// Number of images loaded now (missing ones included).
    std::size_t cachedImageCount() const { return images_.size(); }
    /// The folder of art sizes in use ("images", "images@1x" or "images@1.5x").
    const std::string& artFolder() const { return artFolder_; }
    /// The art folder for an output of w x h pixels.
    static std::string artFolderFor(int widthPx, int heightPx);

    /// How large a loaded image has been drawn: the most output pixels per texture pixel, across
    /// and up, since it was loaded (a strip one texel thick stretched out, such as a backdrop's
    /// edge rows, counts only along its length), with its texture's and its natural size.
    struct DrawnImage {
        std::string name;
        Vec2 magnification;
        Vec2 texturePx;
        Vec2 naturalPx;
    };
    /// The largest magnification the image has been drawn at since it was loaded in the art size in
    /// use; nothing when it is not loaded or missing, zero while it was not drawn.
    std::optional<Vec2> drawnMagnification(std::string_view image) const;
    /// Every image loaded now that has been drawn, by name.
    std::vector<DrawnImage> drawnImages() const;

    /// Text pictures kept at most; the least recently drawn go first.
    static constexpr std::size_t kTextCacheLimit = 512;

private:
    struct Image {
        SDL_Texture* texture = nullptr;
        int width = 0;  // the natural size
        int height = 0;
        int textureW = 0;
        int textureH = 0;
        Vec2 drawnMagnification;  // the largest drawn, output pixels per texture pixel
        bool missing = false;
    };
    struct TextPicture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // What a text picture is made from; the text is a view of the string its cache entry owns.
    struct TextKey {
        std::string_view text;
        int pixelSize = 0;
        std::uint32_t rgb = 0;
        int wrapPx = 0;
        std::uint8_t boldAndAlign = 0;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        std::string text;
        TextKey key;  // its text views the string above
        TextPicture picture;
    };
    using TextCacheList = std::list<TextEntry>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    SdlRenderBackend(std::string assetDir, SDL_Window* window);
    bool makeOffscreenTarget(int widthPx, int heightPx);
    void dropTextures();
    Image& image(std::string_view name);
    void noteDrawn(Image& img, PixelRect rect, int sourceW, int sourceH);
    void loadImages(const std::vector<std::string>& names);
    void upload(const std::string& name, ImageLoading::Decoded decoded);
    void uploadLoaded(std::size_t i);
    void uploadSomeLoaded();
    void stopLoading();
    Image makeImage(const std::string& name, SDL_Surface* surface, std::optional<Vec2> natural);
    std::string currentArtFolder() const;
    void reloadImagesForSize();
    SDL_Texture* placeholder();
    SDL_Texture* whitePixel();
    TTF_Font* font(int pixelSize, bool bold);
    const TextPicture* textPicture(std::string_view utf8, int pixelSize, bool bold, Color color, int wrapPx,
                                   TextAlign align);
    void copy(SDL_Texture* texture, PixelRect rect, float degrees, bool flipX, const SDL_Rect* source = nullptr);
    SDL_Surface* readFrame();

    std::string assetDir_;
    SDL_Window* window_ = nullptr;   // not owned; null offscreen
    SDL_Surface* target_ = nullptr;  // the offscreen frame, owned
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* kept_ = nullptr;  // a window frame copied for savePng, owned
    bool keepNext_ = false;
    long framesEnded_ = 0;
    long keptFrame_ = -1;  // which frame kept_ holds
    bool frameFinished_ = false;
    bool ttfReady_ = false;
    int frameW_ = 0;
    int frameH_ = 0;
    Vec2 outputScale_{1, 1};  // output pixels per screen pixel (a high-density window's)
    std::unordered_map<std::string, Image, NameHash, std::equal_to<>> images_;
    std::string artFolder_;
    std::unique_ptr<ImageLoading> loading_;
    long loadedOnDraw_ = 0;              // images decoding in the background for the current scene
    std::uint64_t frameStartTicks_ = 0;  // the performance counter at begin()
    std::uint64_t loadingTicks_ = 0;     // spent loading images since begin()
    FrameCost lastCost_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* white_ = nullptr;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_set<std::string> missingFonts_;
    TextCacheList textLru_;
    std::unordered_map<TextKey, TextCacheList::iterator, TextKeyHash> textCache_;
};

}  // namespace tvm
