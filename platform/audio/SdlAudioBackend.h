#pragma once
// Sound through SDL_mixer. The device is opened at construction; when none can be opened the
// backend logs one line and stays silent for the whole run, so a machine without sound still plays.
// Sounds are decoded once and kept; channels are added as more sounds play at once.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace tvm {

class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the sound device (starting SDL's audio part when the app has not); sounds are read
    /// from assetDir/sounds/<name>.wav through SDL_RWops, so the same code reads Android assets.
    explicit SdlAudioBackend(std::string assetDir);
    /// Stops every sound, frees them and closes the device.
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Loads the sound ahead of its first play; false when it cannot be read.
    bool load(const std::string& name) override;
    /// Starts the sound; kNoSound when nothing plays.
    SoundHandle play(const std::string& name, bool loop, float volume) override;
    /// Stops one play; unknown or finished handles are ignored.
    void stop(SoundHandle handle) override;
    /// Whether that play is still sounding.
    bool isPlaying(SoundHandle handle) const override;
    /// Stops every play.
    void stopAll() override;

    /// Whether a device is open (false: every play is silent).
    bool deviceOpen() const { return open_; }
    /// How many mixer channels exist now.
    int channelCount() const { return int(owner_.size()); }

private:
    Mix_Chunk* chunk(const std::string& name);
    int freeChannel();
    int channelOf(SoundHandle handle) const;

    std::string assetDir_;
    bool startedSubsystem_ = false;
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file could not be read (logged once)
    std::vector<SoundHandle> owner_;            // by channel: the play last started on it
    std::map<SoundHandle, int> channels_;       // by handle: its channel
    SoundHandle nextHandle_ = 1;
    bool warnedFull_ = false;
};

}  // namespace tvm
