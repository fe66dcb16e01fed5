#pragma once
// Images read and decoded on a few worker threads, for the renderer to upload: each image is
// taken by whichever thread gets to it first, the caller's included when it needs one at once
// (await). Needs no renderer, so loading can begin before the window's renderer exists. The
// workers run at a lower priority than the caller, so that they never hold up a frame.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/Vec2.h"

struct SDL_Surface;

namespace tvm {

class ImageLoading {
public:
    /// One image as decoded: the picture (owned until taken; null when it cannot be read), its
    /// natural size, and what went wrong, to be logged by the main thread.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::optional<Vec2> natural;
        std::string problem;
    };

    /// The art folder for an output of w x h pixels: the smallest art size that covers it.
    static std::string folderFor(int widthPx, int heightPx);
    /// The folder of the largest art, which also gives every image's natural size.
    static constexpr const char* kFullSizeFolder = "images";

    /// Loads <assetDir>/<folder>/<name>.png for each name, in order (falling back to the largest
    /// art when the folder lacks one); call start() to begin in the background.
    ImageLoading(std::string assetDir, std::string folder, std::vector<std::string> names);
    /// Stops the workers (each finishes the image in hand) and frees what was not taken.
    ~ImageLoading();
    ImageLoading(const ImageLoading&) = delete;
    ImageLoading& operator=(const ImageLoading&) = delete;

    /// Starts `threads` workers (0: the caller does all the work in await()).
    void start(std::size_t threads);
    /// Workers used for a batch on this machine.
    static std::size_t defaultThreads();
    /// Workers for the first scene's batch, decoded while the window's renderer is made.
    static std::size_t startUpThreads();
    /// Stops the workers after the image each has in hand.
    void stop();

    /// The art folder the batch reads.
    const std::string& folder() const { return folder_; }
    /// The images, in order.
    const std::vector<std::string>& names() const { return names_; }
    /// The position of a name in the batch, or nothing.
    std::optional<std::size_t> find(std::string_view name) const;
    /// Whether image i is decoded and not yet taken.
    bool ready(std::size_t i) const { return state_[i] == kDecoded; }
    /// Decodes image i now unless a worker has it, in which case waits for it.
    void await(std::size_t i);
    /// Takes image i once decoded (its surface is the caller's from now on); nothing when it is
    /// not decoded yet or was taken already.
    std::optional<Decoded> take(std::size_t i);
    /// Number of images taken so far.
    std::size_t taken() const { return taken_; }

    /// Reads and decodes one image on the calling thread.
    static Decoded decode(const std::string& assetDir, const std::string& folder, const std::string& name);

private:
    enum State : int { kWaiting, kDecoding, kDecoded, kTaken };
    bool claim(std::size_t i);
    void work();

    std::string assetDir_;
    std::string folder_;
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, std::size_t> index_;
    std::vector<Decoded> decoded_;
    std::unique_ptr<std::atomic<int>[]> state_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
    std::size_t taken_ = 0;
};

}  // namespace tvm
