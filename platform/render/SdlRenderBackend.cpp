/*
 * Draws frames with an SDL renderer, into a window or an offscreen surface, and keeps the
 * textures, fonts and text pictures they need. begin() fits the target to the frame, picks the art
 * folder for the real output size and uploads some images decoded in the background; draw calls
 * then find or make a texture and pass it to copy(), which turns bottom-left coordinates into
 * SDL's; end() presents the frame and records its cost. Textures belong to the renderer, so they
 * are dropped before it is replaced or destroyed. To read or save a window's frame,
 * keepNextFrame() must come before that frame's end().
 */
#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/render/ImageLoading.h"
#include "platform/render/NullRenderBackend.h"

namespace tvm {
namespace {

// Fonts are opened per pixel size; beyond this many sizes the cache starts over.
constexpr std::size_t kFontCacheLimit = 48;
constexpr int kMaxFontPixels = 1024;
constexpr int kCheckerCells = 4;
constexpr int kCheckerCellPixels = 2;

// Milliseconds a frame may spend uploading images loaded in the background.
constexpr Uint64 kUploadMsPerFrame = 3;

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

std::string sdlError() { return SDL_GetError(); }

double ticksToMs(Uint64 ticks) { return double(ticks) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

// Adds the time from its making to its end to a running count of performance counter ticks.
class TickCount {
public:
    // Holds a reference, so the count must outlive this object. It is used in begin() and image(),
    // neither of which runs inside the other, so no time is counted twice.
    explicit TickCount(std::uint64_t& total) : total_(total), start_(SDL_GetPerformanceCounter()) {}
    ~TickCount() { total_ += SDL_GetPerformanceCounter() - start_; }
    TickCount(const TickCount&) = delete;
    TickCount& operator=(const TickCount&) = delete;

private:
    std::uint64_t& total_;
    Uint64 start_;
};

// Freed pictures go back to the system at once rather than staying with the allocator.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
    // Only glibc has this call; with other C libraries the function does nothing.
    malloc_trim(0);
#endif
}

int ttfAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::string SdlRenderBackend::defaultAssetDir() { return TVM_BUILD_ASSET_DIR; }

SdlRenderBackend::SdlRenderBackend(std::string assetDir, SDL_Window* window)
    : assetDir_(std::move(assetDir)), window_(window) {
    // A failure here does not stop the backend: font() then returns null, texts are skipped and
    // measureText() falls back to an estimate.
    if (TTF_Init() == 0)
        ttfReady_ = true;
    else
        Log::error("Cannot start the font library: " + std::string(TTF_GetError()) + "; text will not be drawn");
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::warning("The image library reports no PNG support: " + std::string(IMG_GetError()));
}

// Returns null when no renderer can be made, after trying the accelerated one and then software.
// The half-made backend is then destroyed by its unique_ptr, which the destructor allows for by
// testing each member.
std::unique_ptr<SdlRenderBackend> SdlRenderBackend::forWindow(SDL_Window* window, std::string assetDir) {
    if (!window) {
        Log::error("Cannot make a renderer: there is no window");
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it is set before there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(std::move(assetDir), window));
    backend->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!backend->renderer_) {
        Log::warning("No accelerated renderer (" + sdlError() + "); drawing in software");
        backend->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!backend->renderer_) {
        Log::error("Cannot make a renderer for the window: " + sdlError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(backend->renderer_, &info) == 0) Log::info(std::string("Renderer: ") + info.name);
    return backend;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::offscreen(int widthPx, int heightPx, std::string assetDir) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<SdlRenderBackend> backend(new SdlRenderBackend(std::move(assetDir), nullptr));
    if (!backend->makeOffscreenTarget(widthPx, heightPx)) return nullptr;
    return backend;
}

// Replaces both the surface and its renderer, at first use and whenever the frame size changes.
// Cached images go with the old renderer and are loaded again when drawn. On failure renderer_ is
// left null, which the drawing methods take as a sign to do nothing.
bool SdlRenderBackend::makeOffscreenTarget(int widthPx, int heightPx) {
    // Order matters: textures belong to the renderer and the renderer draws into the surface, so
    // they are released in that sequence.
    dropTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (target_) SDL_FreeSurface(target_);
    // Sizes below one are raised to one, as begin() also does, so that its size comparison agrees
    // with the surface made here.
    target_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, widthPx), std::max(1, heightPx), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) {
        Log::error("Cannot make an offscreen frame of " + std::to_string(widthPx) + "x" + std::to_string(heightPx) +
                   ": " + sdlError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_) {
        Log::error("Cannot make an offscreen renderer: " + sdlError());
        SDL_FreeSurface(target_);
        target_ = nullptr;
        return false;
    }
    // The new surface holds no picture yet, so saving is refused until the next end().
    frameFinished_ = false;
    return true;
}

SdlRenderBackend::~SdlRenderBackend() {
    // Also ends background loading. Fonts are closed before TTF_Quit, and textures go before the
    // renderer that owns them.
    dropTextures();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (kept_) SDL_FreeSurface(kept_);
    if (ttfReady_) TTF_Quit();
}

// Releases all that is tied to the current renderer. Fonts stay, since they do not depend on it.
// The text list and its map are emptied together because the map's keys and iterators point into
// the list.
void SdlRenderBackend::dropTextures() {
    loading_.reset();
    for (auto& [name, img] : images_)
        if (img.texture) SDL_DestroyTexture(img.texture);
    images_.clear();
    for (auto& entry : textLru_) SDL_DestroyTexture(entry.picture.texture);
    textLru_.clear();
    textCache_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (white_) SDL_DestroyTexture(white_);
    placeholder_ = white_ = nullptr;
}

void SdlRenderBackend::begin(int widthPx, int heightPx, Color clear) {
    frameStartTicks_ = SDL_GetPerformanceCounter();
    loadingTicks_ = 0;
    widthPx = std::max(1, widthPx);
    heightPx = std::max(1, heightPx);
    // This can fail and leave no renderer, which is why the renderer is tested only after it.
    if (target_ && (target_->w != widthPx || target_->h != heightPx)) makeOffscreenTarget(widthPx, heightPx);
    frameW_ = widthPx;
    frameH_ = heightPx;
    if (!renderer_) return;
    // A high-density window has more pixels than the screen size the game lays out in: scale to fill it.
    int outW = widthPx, outH = heightPx;
    outputScale_ = {1, 1};
    if (window_ && SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && outW > 0 && outH > 0) {
        // A 1600x900 frame in a window with 3200x1800 pixels gets a scale of 2 by 2. Drawing stays
        // in frame coordinates and SDL applies the scale.
        outputScale_ = {float(outW) / float(widthPx), float(outH) / float(heightPx)};
        SDL_RenderSetScale(renderer_, outputScale_.x, outputScale_.y);
    }
    {
        TickCount loading(loadingTicks_);
        // Compares the real output pixels rather than the frame size, so a high-density window
        // gets larger art. A change reloads the images within this frame, and the time is counted
        // as loading.
        if (artFolderFor(outW, outH) != artFolder_) reloadImagesForSize();
        uploadSomeLoaded();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The screen is opaque, whatever the clear colour's alpha.
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(renderer_);
}

// All textures reach the screen through here; the caller sets colour and alpha on the texture
// first. With a frame 720 high, a 40x20 rect centred at (100, 50) lands at x 80, y 720 - 50 - 10 =
// 660. A null source means the whole texture, and the null centre makes SDL rotate about the
// middle of the rect.
void SdlRenderBackend::copy(SDL_Texture* texture, PixelRect rect, float degrees, bool flipX, const SDL_Rect* source) {
    const float w = std::abs(rect.size.x), h = std::abs(rect.size.y);
    // Our origin is the bottom left; SDL's is the top left.
    const SDL_FRect dst{rect.center.x - w / 2, float(frameH_) - rect.center.y - h / 2, w, h};
    // Counter-clockwise with y up is clockwise with y down, which is SDL's positive angle negated.
    SDL_RenderCopyExF(renderer_, texture, source, &dst, -double(degrees), nullptr,
                      flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// Keeps, for each axis, the largest number of output pixels one texel was stretched over. A rect
// 300 wide at output scale 2, drawn from 200 texels, gives 600 / 200 = 3; above 1 the art is being
// enlarged.
void SdlRenderBackend::noteDrawn(Image& img, PixelRect rect, int sourceW, int sourceH) {
    // A strip one texel thick holds no detail across it to lose however far it is stretched.
    if (sourceW > 1)
        img.drawnMagnification.x =
            std::max(img.drawnMagnification.x, std::abs(rect.size.x) * outputScale_.x / float(sourceW));
    if (sourceH > 1)
        img.drawnMagnification.y =
            std::max(img.drawnMagnification.y, std::abs(rect.size.y) * outputScale_.y / float(sourceH));
}

void SdlRenderBackend::drawImage(std::string_view name, PixelRect rect, float degrees, Color tint, bool flipX) {
    // A fully clear tint returns before image() is reached, so an invisible image is not loaded
    // for it.
    if (!renderer_ || tint.a <= 0) return;
    Image& img = image(name);
    SDL_Texture* tex = img.texture ? img.texture : placeholder();
    if (!tex) return;
    if (img.texture) noteDrawn(img, rect, img.textureW, img.textureH);
    // Colour and alpha stay on the texture from one draw to the next, so both are set for each
    // draw.
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(tex, channel(tint.a));
    copy(tex, rect, degrees, flipX);
}

void SdlRenderBackend::drawImagePart(std::string_view name, ImagePart part, PixelRect rect, Color tint, bool flipX) {
    if (!renderer_ || tint.a <= 0) return;
    Image& img = image(name);
    if (!img.texture) {
        drawImage(name, rect, 0, tint, flipX);  // the placeholder, whole
        return;
    }
    // At least one texel across and up, rows counted from the top as SDL counts them, in the
    // texture's own pixels: a smaller copy of the art has fewer than the picture's natural size.
    const int texW = img.textureW, texH = img.textureH;
    // The near edge is cut down and the far edge rounded up, so partly covered texels are
    // included. With 64 texels, 0.25 to 0.5 gives 16 to 32, while 1 to 1 gives 63 to 64, one
    // texel. Limiting x0 to texW - 1 also keeps the bounds of the next clamp in order.
    const int x0 = std::clamp(int(part.min.x * float(texW)), 0, texW - 1);
    const int x1 = std::clamp(int(std::ceil(part.max.x * float(texW))), x0 + 1, texW);
    // The vertical fractions swap ends, as rows are counted from the top: of 64 rows, a part from
    // 0.75 to 1 up the image takes rows 0 to 16.
    const int top = std::clamp(int((1 - part.max.y) * float(texH)), 0, texH - 1);
    const int bottom = std::clamp(int(std::ceil((1 - part.min.y) * float(texH))), top + 1, texH);
    const SDL_Rect source{x0, top, x1 - x0, bottom - top};
    noteDrawn(img, rect, source.w, source.h);
    SDL_SetTextureColorMod(img.texture, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(img.texture, channel(tint.a));
    copy(img.texture, rect, 0, flipX, &source);
}

void SdlRenderBackend::drawRect(PixelRect rect, float degrees, Color color) {
    if (!renderer_ || color.a <= 0) return;
    // A rectangle is a white texel stretched and tinted, so it can be rotated through the same
    // path as images.
    SDL_Texture* tex = whitePixel();
    if (!tex) return;
    SDL_SetTextureColorMod(tex, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(tex, channel(color.a));
    copy(tex, rect, degrees, false);
}

// Loads the image if it is not there yet. The size is the natural one, whichever art folder the
// texture came from, so layouts do not shift when the art size changes.
std::optional<Vec2> SdlRenderBackend::imageSize(std::string_view name) {
    if (!renderer_) return std::nullopt;
    const Image& img = image(name);
    if (img.missing) return std::nullopt;
    return Vec2{float(img.width), float(img.height)};
}

// Only looks: unlike imageSize(), asking here loads nothing.
std::optional<Vec2> SdlRenderBackend::drawnMagnification(std::string_view name) const {
    const auto it = images_.find(name);
    if (it == images_.end() || !it->second.texture) return std::nullopt;
    return it->second.drawnMagnification;
}

std::vector<SdlRenderBackend::DrawnImage> SdlRenderBackend::drawnImages() const {
    std::vector<DrawnImage> out;
    for (const auto& [name, img] : images_)
        if (img.texture && (img.drawnMagnification.x > 0 || img.drawnMagnification.y > 0))
            out.push_back({name,
                           img.drawnMagnification,
                           {float(img.textureW), float(img.textureH)},
                           {float(img.width), float(img.height)}});
    // Sorted by name so that the result does not depend on the order in which the map yields its
    // entries.
    std::sort(out.begin(), out.end(), [](const DrawnImage& a, const DrawnImage& b) { return a.name < b.name; });
    return out;
}

std::string SdlRenderBackend::artFolderFor(int widthPx, int heightPx) {
    return ImageLoading::folderFor(widthPx, heightPx);
}

std::string SdlRenderBackend::currentArtFolder() const {
    int w = frameW_, h = frameH_;
    // Without a usable output size the full-size folder is chosen, so that art is not picked too
    // small.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    if (w <= 0 || h <= 0) return ImageLoading::kFullSizeFolder;
    return artFolderFor(w, h);
}

// Takes over the surface and frees it whether or not the texture can be made. The entry counts as
// missing until a texture exists, so a failed image still yields an entry that draws as the
// placeholder.
SdlRenderBackend::Image SdlRenderBackend::makeImage(const std::string& name, SDL_Surface* surface,
                                                    std::optional<Vec2> natural) {
    Image img;
    img.missing = true;
    if (!surface) return img;
    img.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The natural size and the texture size are kept apart: a 512x256 picture may have a 256x128
    // texture. The natural one serves layouts, the other serves texel arithmetic.
    img.width = int(natural ? natural->x : float(surface->w));
    img.height = int(natural ? natural->y : float(surface->h));
    img.textureW = std::max(1, surface->w);
    img.textureH = std::max(1, surface->h);
    SDL_FreeSurface(surface);
    if (img.texture) {
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
        img.missing = false;
    } else {
        Log::warning("Cannot make a texture of image \"" + name + "\": " + sdlError());
    }
    return img;
}

// Finds the image, finishing or starting its load on the spot if need be, so the caller blocks
// until there is an entry. Failures are entered as well, so a missing file is tried and logged
// once rather than each frame. The reference holds until the entry is erased by a reload, a scene
// change or dropTextures().
SdlRenderBackend::Image& SdlRenderBackend::image(std::string_view name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    TickCount loading(loadingTicks_);
    // Still on its way in the background: finish it now rather than draw a gap.
    if (loading_)
        if (auto i = loading_->find(name)) {
            // Counts the images that a draw or a size query had to wait for; one already decoded
            // only needs its upload and is not counted.
            if (!loading_->ready(*i)) ++loadedOnDraw_;
            loading_->await(*i);
            uploadLoaded(*i);
            if (auto done = images_.find(name); done != images_.end()) return done->second;
        }
    ++loadedOnDraw_;
    loadImages({std::string(name)});
    return images_.find(name)->second;
}

// Runs on the drawing thread, where textures can be made and the worker's message can be logged.
// Takes over the decoded surface, which is either turned into a texture or freed.
void SdlRenderBackend::upload(const std::string& name, ImageLoading::Decoded decoded) {
    if (!decoded.problem.empty()) Log::warning(decoded.problem);
    if (images_.contains(name)) {
        // Loaded meanwhile some other way: that one stays.
        if (decoded.surface) SDL_FreeSurface(decoded.surface);
        return;
    }
    images_.emplace(name, makeImage(name, decoded.surface, decoded.natural));
}

void SdlRenderBackend::uploadLoaded(std::size_t i) {
    // take() gives nothing for an image that is not decoded yet or was taken before, so this may
    // be called for any position and uploads each image at most once.
    if (auto d = loading_->take(i)) upload(loading_->names()[i], std::move(*d));
}

void SdlRenderBackend::uploadSomeLoaded() {
    if (!loading_) return;
    // A few milliseconds a frame: the rest waits for the next one.
    const Uint64 start = SDL_GetPerformanceCounter();
    // The budget in counter ticks: at 10,000,000 ticks a second, 3 ms is 30,000.
    const Uint64 budget = SDL_GetPerformanceFrequency() * kUploadMsPerFrame / 1000;
    // The clock is read before each image, not during one, so a large upload can run past the
    // budget. Each frame starts again from the first name; positions already taken cost only a
    // failed take().
    for (std::size_t i = 0; i < loading_->names().size() && SDL_GetPerformanceCounter() - start < budget; ++i)
        uploadLoaded(i);
    // Once the whole batch has been taken, the loader is destroyed along with its threads.
    if (loading_->taken() == loading_->names().size()) {
        loading_.reset();
        giveBackFreedMemory();  // the decoded pictures, now textures
    }
}

void SdlRenderBackend::stopLoading() {
    // What is not decoded yet is loaded when drawn.
    loading_.reset();
}

// Takes on a batch started before this renderer existed. Its folder becomes the current one so
// that images loaded on demand match it; begin() switches folders if the real output calls for
// another. Passing null just stops the batch under way.
void SdlRenderBackend::adoptLoading(std::unique_ptr<ImageLoading> loading) {
    stopLoading();
    if (!loading) return;
    artFolder_ = loading->folder();
    loading_ = std::move(loading);
}

// Loads the names before returning, with the caller decoding alongside the workers. An entry
// already present for a name is replaced, so its texture must have been destroyed by then, as
// reloadImagesForSize() does.
void SdlRenderBackend::loadImages(const std::vector<std::string>& names) {
    if (names.empty()) return;
    if (artFolder_.empty()) artFolder_ = currentArtFolder();
    // Decoding is most of the work and needs no renderer: it runs on a few threads side by side.
    ImageLoading now(assetDir_, artFolder_, names);
    // One less than the thread count, since this thread works too: ten images and four threads
    // start three workers, and a single image starts none. Both numbers must be at least one or
    // the unsigned subtraction would wrap; the early return covers the names.
    now.start(std::min(names.size(), ImageLoading::defaultThreads()) - 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        now.await(i);
        if (auto d = now.take(i)) {
            // upload() keeps an entry that is already there, so the old one has to go first for
            // the new texture to be used.
            images_.erase(names[i]);
            upload(names[i], std::move(*d));
        }
    }
}

// Returns while the images are still being decoded; begin() uploads them over the following
// frames, and image() finishes one that is drawn sooner.
void SdlRenderBackend::prepareImages(const std::vector<std::string>& names) {
    if (!renderer_) return;
    stopLoading();
    const std::unordered_set<std::string_view> wanted(names.begin(), names.end());
    // The images of the scene left behind go, unless the new one uses them too.
    for (auto it = images_.begin(); it != images_.end();) {
        // Missing images keep their entries, so a file known to be absent is not looked for and
        // logged again in the next scene.
        if (!it->second.missing && !wanted.contains(it->first)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& entry : textLru_) SDL_DestroyTexture(entry.picture.texture);
    textLru_.clear();
    textCache_.clear();
    giveBackFreedMemory();
    std::vector<std::string> later;
    // Only names without an entry are queued, so images shared by both scenes keep their textures.
    for (const std::string& n : names)
        if (!images_.contains(n)) later.push_back(n);
    if (later.empty()) return;
    if (artFolder_.empty()) artFolder_ = currentArtFolder();
    loading_ = std::make_unique<ImageLoading>(assetDir_, artFolder_, std::move(later));
    loading_->start(ImageLoading::defaultThreads());
}

// Swaps loaded images for those of the folder that suits the new output size, and blocks until
// they are in. What was still in the background is dropped and loads from the new folder when
// drawn.
void SdlRenderBackend::reloadImagesForSize() {
    const std::string folder = currentArtFolder();
    // With nothing loaded or on its way there is nothing to swap, and noting the folder is enough.
    if (folder == artFolder_ || (images_.empty() && !loading_)) {
        artFolder_ = folder;
        return;
    }
    stopLoading();
    artFolder_ = folder;
    std::vector<std::string> names;
    // The names are copied out first because loadImages() erases and adds entries in this same
    // map. Missing images are left out, so they are not tried again.
    for (auto& [name, img] : images_)
        if (!img.missing) names.push_back(name);
    for (const std::string& n : names) {
        Image& img = images_.find(n)->second;
        // Old textures go before the new ones are made, so both sets are not held in memory at
        // once. The null pointer marks the entry as holding nothing when loadImages() erases it.
        if (img.texture) SDL_DestroyTexture(img.texture);
        img.texture = nullptr;
    }
    loadImages(names);
    giveBackFreedMemory();
}

// Built on first use and kept until dropTextures(): four by four cells of two pixels, an 8x8
// checker. If it cannot be made the result is null, and the next call tries again.
SDL_Texture* SdlRenderBackend::placeholder() {
    if (placeholder_) return placeholder_;
    const int side = kCheckerCells * kCheckerCellPixels;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int row = 0; row < kCheckerCells; ++row)
        for (int col = 0; col < kCheckerCells; ++col) {
            const SDL_Rect cell{col * kCheckerCellPixels, row * kCheckerCellPixels, kCheckerCellPixels,
                                kCheckerCellPixels};
            // Cells whose row and column add up to an even number are magenta and the others
            // black, so no two neighbours along a row or column match.
            const bool magenta = (row + col) % 2 == 0;
            SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255));
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) {
        SDL_SetTextureBlendMode(placeholder_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);  // keep the checker crisp
    }
    return placeholder_;
}

// The texel is white because the colour modulation multiplies it: white times the tint is the tint
// itself.
SDL_Texture* SdlRenderBackend::whitePixel() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    return white_;
}

// Opens a font once for each pixel size and weight. The pointer is good only until a later call
// opens another font, since that call may close the whole cache.
TTF_Font* SdlRenderBackend::font(int pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxFontPixels);
    if (auto it = fonts_.find({pixelSize, bold}); it != fonts_.end()) return it->second;
    const std::string path = assetDir_ + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    // Failures are remembered by file, not by size, so an absent font is reported once and not
    // again for each size asked for.
    if (missingFonts_.contains(path)) return nullptr;
    TTF_Font* f = nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once when opening
    // fails.
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) f = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!f) {
        Log::error("Font " + path + " cannot be opened (" + sdlError() + "); its text will not be drawn");
        missingFonts_.insert(path);
        return nullptr;
    }
    // Light hinting keeps the letters' own shapes: the font's full hinting redraws small bold text
    // into a narrow, serif-like face, so that a small window showed another typeface.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The new font is not in the map yet, so it survives the clearing. Text pictures already made
    // are textures and need no font.
    if (fonts_.size() >= kFontCacheLimit) {
        for (auto& [key, open] : fonts_) TTF_CloseFont(open);
        fonts_.clear();
    }
    fonts_.emplace(std::pair{pixelSize, bold}, f);
    return f;
}

// Returns a cached picture of the text, or renders one. The list runs from most to least recently
// used and the map finds entries in it by key. The result is owned by the cache and may be
// destroyed by a later call that needs room, so it is used straight away and not stored.
const SdlRenderBackend::TextPicture* SdlRenderBackend::textPicture(std::string_view utf8, int pixelSize, bool bold,
                                                                   Color color, int wrapPx, TextAlign align) {
    const Uint8 r = channel(color.r), g = channel(color.g), b = channel(color.b);
    // For the search, the key views the caller's text without copying it. Bold takes the bit worth
    // 8, clear of the alignment values 0 to 2, so bold right-aligned text gives 10. Opacity is
    // left out, so a fading text finds the same picture.
    const TextKey key{utf8, pixelSize, (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b, wrapPx,
                      std::uint8_t((bold ? 8 : 0) | int(align))};
    if (auto it = textCache_.find(key); it != textCache_.end()) {
        // Splicing moves the list node itself, so the iterators held in the map stay valid.
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        return &it->second->picture;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    // The alignment is stored in the font, which is shared by texts of the same size and weight,
    // so it is set before each rendering.
    TTF_SetFontWrappedAlign(f, ttfAlign(align));
    // Opaque here; the opacity is applied when drawing so that fades reuse the picture.
    const std::string text(utf8);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{r, g, b, 255}, Uint32(wrapPx));
    if (!s) {
        Log::warning("Cannot draw the text \"" + text + "\": " + std::string(TTF_GetError()));
        return nullptr;
    }
    TextPicture pic{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
    SDL_FreeSurface(s);
    if (!pic.texture) return nullptr;
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(pic.texture, SDL_ScaleModeLinear);
    // Room is made before adding. The map entry goes before the list node, because its key views
    // the text stored in that node.
    while (textLru_.size() >= kTextCacheLimit) {
        SDL_DestroyTexture(textLru_.back().picture.texture);
        textCache_.erase(textLru_.back().key);
        textLru_.pop_back();
    }
    textLru_.push_front(TextEntry{text, key, pic});
    TextEntry& entry = textLru_.front();
    // The key still views the caller's text, which may be gone after this call. It is pointed at
    // the node's own copy, and only now, since moving a string into the list can change where its
    // characters lie.
    entry.key.text = entry.text;
    textCache_.emplace(entry.key, textLru_.begin());
    return &entry.picture;
}

// The text is hashed by content and not by address, so a key viewing the caller's string finds the
// entry that views its own copy. Each number is mixed with the hash so far, so the order of the
// fields counts.
std::size_t SdlRenderBackend::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    for (std::size_t v :
         {std::size_t(k.pixelSize), std::size_t(k.rgb), std::size_t(k.wrapPx), std::size_t(k.boldAndAlign)})
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Draws the text as one cached picture at its own size; the box sets where it goes and where it
// wraps, and does not stretch it. Text taller than the box runs over equally above and below.
void SdlRenderBackend::drawText(std::string_view utf8, PixelRect box, float lineHeightPx, Color color, TextAlign align,
                                bool bold) {
    if (!renderer_ || utf8.empty() || color.a <= 0 || lineHeightPx < 1) return;
    const int pixelSize = std::clamp(int(std::lround(lineHeightPx)), 1, kMaxFontPixels);
    // A text measured to fit its box (measureText, line by line) keeps its lines: SDL_ttf breaks a
    // line as wide as the wrap width, and measures a line with the newline that ends it, which has
    // a width of its own.
    int wrapPx = 0;
    if (box.size.x >= 1) {
        // A box 120.4 wide wraps at 121, and if the text has newlines and a newline measures 8, at
        // 129. A box narrower than one pixel leaves the width at 0, so the text is not wrapped.
        wrapPx = int(box.size.x) + 1;
        int newlineW = 0, newlineH = 0;
        if (TTF_Font* f = utf8.find('\n') != std::string_view::npos ? font(pixelSize, bold) : nullptr;
            f && TTF_SizeUTF8(f, "\n", &newlineW, &newlineH) == 0)
            wrapPx += newlineW;
    }
    const TextPicture* pic = textPicture(utf8, pixelSize, bold, color, wrapPx, align);
    if (!pic) return;
    // The colour is already in the picture, so the modulation stays white and only the alpha
    // changes from draw to draw.
    SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic->texture, channel(color.a));
    const float w = float(pic->width), h = float(pic->height);
    const float left = box.center.x - box.size.x / 2, right = box.center.x + box.size.x / 2;
    float cx = box.center.x;
    // copy() wants a centre. A box centred at 100 and 80 wide has its left edge at 60, so a
    // picture 50 wide is centred at 60 + 25 = 85.
    if (align == TextAlign::Left) cx = left + w / 2;
    if (align == TextAlign::Right) cx = right - w / 2;
    copy(pic->texture, {{cx, box.center.y}, {w, h}}, 0, false);
}

// Gives the widest line and the height of all lines, using the same rounded font size as
// drawText() so that the two agree. Lines are split at newlines only, and a trailing newline adds
// an empty line.
Vec2 SdlRenderBackend::measureText(std::string_view utf8, float lineHeightPx, bool bold) {
    if (utf8.empty()) return {0, 0};
    TTF_Font* f = font(std::clamp(int(std::lround(lineHeightPx)), 1, kMaxFontPixels), bold);
    if (!f) return NullRenderBackend::approximateTextSize(utf8, lineHeightPx);
    int widest = 0, lines = 0;
    std::size_t from = 0;
    while (true) {
        const std::size_t to = utf8.find('\n', from);
        const std::string line(utf8.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (to == std::string_view::npos) break;
        from = to + 1;
    }
    // The line skip separates the lines and the last adds the font's own height: three lines with
    // a skip of 20 and a height of 19 take 59 pixels.
    return {float(widest), float((lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f))};
}

void SdlRenderBackend::setClip(std::optional<PixelRect> rect) {
    if (!renderer_) return;
    if (!rect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float w = std::abs(rect->size.x), h = std::abs(rect->size.y);
    // The edges are rounded, not the width, so clips that share an edge meet without a gap or
    // overlap: 0 to 10.4 and 10.4 to 20 become 0 to 10 and 10 to 20.
    const int x0 = int(std::lround(rect->center.x - w / 2));
    const int y0 = int(std::lround(float(frameH_) - rect->center.y - h / 2));
    const int x1 = int(std::lround(rect->center.x + w / 2));
    const int y1 = int(std::lround(float(frameH_) - rect->center.y + h / 2));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Gives a new surface of the frame's size that the caller must free, or null on failure. For a
// window it has to run before the frame is presented.
SDL_Surface* SdlRenderBackend::readFrame() {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return nullptr;
    SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!raw) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, raw->pixels, raw->pitch) != 0) {
        Log::warning("Cannot read the frame back: " + sdlError());
        SDL_FreeSurface(raw);
        return nullptr;
    }
    if (outW == frameW_ && outH == frameH_) return raw;
    // A high-density window: bring the picture to the screen size the game sees.
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sized) {
        // Without blending the pixels are copied as they are, rather than mixed with the empty
        // surface below.
        SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);
        if (SDL_BlitScaled(raw, nullptr, sized, nullptr) != 0) {
            SDL_FreeSurface(sized);
            sized = nullptr;
        }
    }
    SDL_FreeSurface(raw);
    return sized;
}

void SdlRenderBackend::end() {
    if (!renderer_) return;
    if (window_ && keepNext_) {
        if (kept_) SDL_FreeSurface(kept_);
        kept_ = readFrame();
        // framesEnded_ goes up further down, so the numbers match right after this frame and
        // differ once another ends. An older copy is thus not mistaken for the last frame.
        keptFrame_ = framesEnded_ + 1;
    }
    const Uint64 presentStart = SDL_GetPerformanceCounter();
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
    const Uint64 presentEnd = SDL_GetPerformanceCounter();
    // The differences are unsigned, so each is limited to stay at zero or above. With 10 ms from
    // begin() to presenting and 4 of them spent loading, the cost reads 4 loading and 6 drawing,
    // with presenting timed separately. Copying a kept frame counts as drawing.
    const Uint64 drawn = presentStart - std::min(presentStart, frameStartTicks_);
    lastCost_ = {ticksToMs(loadingTicks_), ticksToMs(drawn - std::min(drawn, loadingTicks_)),
                 ticksToMs(presentEnd - presentStart)};
    ++framesEnded_;
    keepNext_ = false;
    frameFinished_ = true;
}

// Fills the outputs only on success; on failure they keep their values. A window's picture comes
// from the kept copy, an offscreen one is read from the target now.
bool SdlRenderBackend::readPixels(std::vector<std::uint8_t>& rgba, int& widthPx, int& heightPx) {
    if (!frameFinished_ || !renderer_) return false;
    SDL_Surface* frame = nullptr;
    if (window_) {
        if (keptFrame_ != framesEnded_ || !kept_) return false;
        frame = SDL_ConvertSurfaceFormat(kept_, SDL_PIXELFORMAT_ABGR8888, 0);
    } else if (SDL_Surface* read = readFrame()) {
        frame = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(read);
    }
    if (!frame) return false;
    // ABGR8888 is R, G, B, A in memory on a little-endian machine, as the encoders read it.
    widthPx = frame->w;
    heightPx = frame->h;
    rgba.resize(std::size_t(frame->w) * std::size_t(frame->h) * 4);
    // Copied row by row because SDL may pad its rows, while the result is packed: a 3x2 frame
    // takes 24 bytes and its second row starts at 12.
    for (int y = 0; y < frame->h; ++y)
        std::memcpy(rgba.data() + std::size_t(y) * std::size_t(frame->w) * 4,
                    static_cast<const std::uint8_t*>(frame->pixels) + std::size_t(y) * std::size_t(frame->pitch),
                    std::size_t(frame->w) * 4);
    SDL_FreeSurface(frame);
    return true;
}

bool SdlRenderBackend::savePng(const std::string& path) {
    SDL_Surface* frame = nullptr;
    bool owned = false;
    if (!frameFinished_ || !renderer_) {
        Log::warning("Cannot write " + path + ": no frame has been drawn yet");
        return false;
    }
    if (window_) {
        // A presented window frame is gone; only one kept by keepNextFrame() can be written.
        if (keptFrame_ != framesEnded_) {
            Log::warning("Cannot write " + path + ": the last frame was not kept (keepNextFrame before drawing it)");
            return false;
        }
        // The kept copy stays with the backend, so it is not freed below and can be written again.
        frame = kept_;
    } else {
        frame = readFrame();
        owned = true;
    }
    if (!frame) {
        Log::warning("Cannot write " + path + ": the frame was not kept (" + sdlError() + ")");
        return false;
    }
    // A picture of the screen has no transparency: it is written as 24-bit RGB.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    if (owned) SDL_FreeSurface(frame);
    if (!rgb) {
        Log::warning("Cannot write " + path + ": " + sdlError());
        return false;
    }
    // The file is closed before the write counts: a full disk shows only when the last bytes go out.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    // The 0 leaves the file open after the encoder is done, so that the result of closing it can
    // be checked here.
    bool ok = out && IMG_SavePNG_RW(rgb, out, 0) == 0;
    if (!ok) Log::warning("Cannot write " + path + ": " + std::string(IMG_GetError()));
    // The file is closed even when encoding failed; the test of ok only prevents a second message.
    if (out && SDL_RWclose(out) != 0 && ok) {
        Log::warning("Cannot write " + path + ": " + sdlError());
        ok = false;
    }
    SDL_FreeSurface(rgb);
    // A half-written picture is no picture; a device such as /dev/full is left alone.
    std::error_code ec;
    // Runs only if the file was opened: when opening failed, whatever stood at the path was not
    // touched and stays. The error code form keeps a failed check or removal from throwing.
    if (!ok && out && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return ok;
}

}  // namespace tvm
