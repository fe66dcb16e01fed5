#include "platform/render/ImageLoading.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tvm {
namespace {

// The interface's designed size, which the window's scale is measured against.
constexpr float kDesignWidth = 1067;
constexpr float kDesignHeight = 600;
// The smaller art sizes, smallest first, by their zoom against the design; the full size is zoom 2.
struct ArtSize {
    float zoom;
    const char* folder;
};
constexpr ArtSize kArtSizes[] = {{1.f, "images@1x"}, {1.5f, "images@1.5x"}};
// A window a little larger than a size still draws it: the difference cannot be seen.
constexpr float kZoomSlack = 0.05f;
constexpr std::size_t kMaxThreads = 4;
// How far below the frame's threads the decoding threads run (a nice value): while the window's
// renderer starts and frames are drawn, they take only the processor time the frames leave.
constexpr int kWorkerNiceness = 10;

void giveWayToFrames() {
#if defined(__linux__)
    // Per thread on Linux and Android; nothing is lost when it cannot be lowered.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// The width and height in a PNG file's header, read through SDL so that packaged assets work too.
std::optional<Vec2> pngHeaderSize(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    unsigned char head[24] = {};
    const bool read = SDL_RWread(rw, head, 1, sizeof head) == sizeof head;
    SDL_RWclose(rw);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || !std::equal(std::begin(kSignature), std::end(kSignature), head) ||
        std::string_view(reinterpret_cast<const char*>(head + 12), 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = bigEndian32(head + 16), h = bigEndian32(head + 20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{float(w), float(h)};
}

bool plainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace

std::string ImageLoading::folderFor(int widthPx, int heightPx) {
    // How much larger than designed the interface is drawn; world art is drawn smaller still.
    const float scale = std::min(float(widthPx) / kDesignWidth, float(heightPx) / kDesignHeight);
    for (const ArtSize& size : kArtSizes)
        if (scale <= size.zoom + kZoomSlack) return size.folder;
    return kFullSizeFolder;
}

ImageLoading::Decoded ImageLoading::decode(const std::string& assetDir, const std::string& folder,
                                           const std::string& name) {
    Decoded out;
    if (!plainName(name)) {
        out.problem = "Image name \"" + name + "\" is not a plain file name; drawing a placeholder";
        return out;
    }
    const std::string fullPath = assetDir + "/" + kFullSizeFolder + "/" + name + ".png";
    SDL_Surface* raw = nullptr;
    if (folder != kFullSizeFolder) {
        raw = IMG_Load_RW(SDL_RWFromFile((assetDir + "/" + folder + "/" + name + ".png").c_str(), "rb"), 1);
        // The natural size is the full-size picture's, so that layouts do not depend on the size drawn.
        if (raw) out.natural = pngHeaderSize(fullPath);
    }
    if (!raw) raw = IMG_Load_RW(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
    if (!raw) {
        out.problem = "Image " + fullPath + " cannot be loaded (" + std::string(IMG_GetError()) +
                      "); drawing a placeholder";
        return out;
    }
    // Into the renderers' own pixel format here, so that the upload on the main thread is a copy.
    out.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (out.surface)
        SDL_FreeSurface(raw);
    else
        out.surface = raw;
    return out;
}

ImageLoading::ImageLoading(std::string assetDir, std::string folder, std::vector<std::string> names)
    : assetDir_(std::move(assetDir)), folder_(std::move(folder)), names_(std::move(names)), decoded_(names_.size()),
      state_(new std::atomic<int>[names_.size()]) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        state_[i] = kWaiting;
        index_.emplace(names_[i], i);
    }
}

ImageLoading::~ImageLoading() {
    stop();
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (state_[i] == kDecoded && decoded_[i].surface) SDL_FreeSurface(decoded_[i].surface);
}

namespace {

// The processors this process may run on (the machine may have more).
std::size_t usableProcessors() {
    std::size_t usable = std::thread::hardware_concurrency();
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) usable = std::size_t(CPU_COUNT(&set));
#endif
    return usable;
}

}  // namespace

std::size_t ImageLoading::defaultThreads() { return std::clamp<std::size_t>(usableProcessors(), 1, kMaxThreads); }

std::size_t ImageLoading::startUpThreads() {
    // Half: the other half is left to the frame's own thread and the renderer's, which start up
    // while the first images decode.
    return std::clamp<std::size_t>(usableProcessors() / 2, 1, kMaxThreads);
}

void ImageLoading::start(std::size_t threads) {
    threads = std::min(threads, names_.size());
    // SDL works out the processor's features the first time anything asks, without a lock: were a
    // worker's blit to be first, another thread could read them half done (the sound library then
    // finds no sample converter). Asked here, on the caller's thread, they are settled before.
    (void)SDL_GetCPUCacheLineSize();
    (void)SDL_HasSSE2();
    // SDL keeps a little per-thread state (its error message) that only goes when asked.
    for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this] {
        giveWayToFrames();
        work();
        SDL_TLSCleanup();
    });
}

void ImageLoading::stop() {
    stopped_ = true;
    for (auto& t : threads_) t.join();
    threads_.clear();
}

std::optional<std::size_t> ImageLoading::find(std::string_view name) const {
    if (auto it = index_.find(name); it != index_.end()) return it->second;
    return std::nullopt;
}

bool ImageLoading::claim(std::size_t i) {
    int expected = kWaiting;
    if (!state_[i].compare_exchange_strong(expected, kDecoding)) return false;
    decoded_[i] = decode(assetDir_, folder_, names_[i]);
    {
        std::lock_guard lock(mutex_);
        state_[i] = kDecoded;
    }
    changed_.notify_all();
    return true;
}

void ImageLoading::work() {
    for (std::size_t i; !stopped_ && (i = next_.fetch_add(1)) < names_.size();) claim(i);
}

void ImageLoading::await(std::size_t i) {
    if (claim(i)) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return state_[i] != kDecoding; });
}

std::optional<ImageLoading::Decoded> ImageLoading::take(std::size_t i) {
    if (state_[i] != kDecoded) return std::nullopt;
    Decoded out = std::move(decoded_[i]);
    decoded_[i].surface = nullptr;
    state_[i] = kTaken;
    ++taken_;
    return out;
}

}  // namespace tvm
