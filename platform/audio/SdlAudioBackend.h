#pragma once
// Sound through SDL_mixer, which is opened while the game runs (see MixerLibrary). The device is
// opened at construction, or, for a window that must show its first frame quickly, on a thread of
// its own once start() is called: sounds asked for meanwhile start as soon as it is open. When no
// device can be opened the backend logs one line and stays silent for the whole run, so a machine
// without sound still plays. Sounds are decoded once and kept; channels are added as more sounds
// play at once.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace tvm {

class MixerLibrary;

class SdlAudioBackend : public AudioBackend {
public:
    /// When the device is opened.
    enum class Opening {
        kNow,    // in the constructor
        kLater,  // on a thread, from start()
    };

    /// Opens the sound device (starting SDL's audio part when the app has not), now or from
    /// start(); sounds are read from assetDir/sounds/<name>.wav through SDL_RWops, so the same code
    /// reads Android assets. The mixer is the first of `library` that opens.
    explicit SdlAudioBackend(std::string assetDir, Opening opening = Opening::kNow,
                             std::vector<std::string> library = {});
    /// Waits for an opening under way, stops every sound, frees them and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// With Opening::kLater, starts SDL's audio part (on this thread) and begins opening the device
    /// on a thread of its own, decoding there the sounds loaded so far; later calls do nothing.
    void start();
    /// Waits until an opening under way has ended.
    void waitUntilOpened();
    /// Takes over a finished opening, starting the plays that wait for it; called once a frame,
    /// so they start as soon as the device is open. Costs one atomic read otherwise.
    void poll();

    /// Loads the sound ahead of its first play; false when it cannot be read. Before the device is
    /// open: whether its file can be opened (it is decoded with the device).
    bool load(const std::string& name) override;
    /// Starts the sound; kNoSound when nothing plays. Before the device is open the play waits for
    /// it (and counts as playing).
    SoundHandle play(const std::string& name, bool loop, float volume) override;
    /// Stops one play; unknown or finished handles are ignored.
    void stop(SoundHandle handle) override;
    /// Whether that play is still sounding (or waiting for the device).
    bool isPlaying(SoundHandle handle) const override;
    /// Stops every play.
    void stopAll() override;

    /// Whether a device is open (false: every play is silent, or it is still opening).
    bool deviceOpen() const;
    /// How many mixer channels exist now.
    int channelCount() const { return int(owner_.size()); }

private:
    // A play asked for before the device was open.
    struct Waiting {
        SoundHandle handle;
        std::string name;
        bool loop;
        float volume;
    };
    // What the opening thread hands over once it is done.
    struct Opened {
        std::unique_ptr<MixerLibrary> library;
        bool startedSubsystem = false;
        bool open = false;
        int channels = 0;
        std::map<std::string, Mix_Chunk*> chunks;
        std::string problem;
    };

    static bool startSubsystem(Opened& out);
    static void openDevice(Opened& out, const std::string& assetDir, const std::vector<std::string>& library,
                           const std::vector<std::string>& sounds);
    void adopt(Opened& opened);
    // Takes over what a finished opening thread made; true when the device question is settled.
    bool settled() const;
    Mix_Chunk* chunk(const std::string& name);
    int freeChannel();
    int channelOf(SoundHandle handle) const;
    SoundHandle startOn(Mix_Chunk* c, const std::string& name, bool loop, float volume, SoundHandle h);

    std::string assetDir_;
    std::vector<std::string> libraryNames_;
    std::unique_ptr<MixerLibrary> library_;
    bool startedSubsystem_ = false;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file could not be read (logged once)
    std::vector<SoundHandle> owner_;            // by channel: the play last started on it
    std::map<SoundHandle, int> channels_;       // by handle: its channel
    SoundHandle nextHandle_ = 1;
    bool warnedFull_ = false;

    // Opening later: the sounds loaded before it began, the plays waiting for it, its thread.
    bool later_ = false;
    bool started_ = false;
    std::vector<std::string> preload_;
    std::vector<Waiting> waiting_;
    std::unique_ptr<Opened> opened_;
    std::atomic<bool> openingDone_{false};
    std::thread opening_;
};

}  // namespace tvm
