#pragma once
// Where sounds are played. Sounds are named; the file of a sound is <asset folder>/sounds/<name>.wav.
// Each play gets its own handle, so stopping or asking about one play never touches another,
// even after the backend has reused its channel.

#include <cstdint>
#include <string>

namespace tvm {

/// Identifies one play of a sound; kNoSound when nothing was started.
using SoundHandle = std::uint64_t;
/// The handle of a play that did not start.
inline constexpr SoundHandle kNoSound = 0;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads and keeps the named sound ahead of its first play; false when it cannot be read.
    virtual bool load(const std::string& name) = 0;
    /// Starts the named sound at volume 0..1 (clamped), over and over when loop is set; its
    /// handle, or kNoSound when nothing plays (missing file, no device).
    virtual SoundHandle play(const std::string& name, bool loop, float volume) = 0;
    /// Stops one play; handles that have finished or are unknown are ignored.
    virtual void stop(SoundHandle handle) = 0;
    /// Whether that play is still sounding.
    virtual bool isPlaying(SoundHandle handle) const = 0;
    /// Stops every play.
    virtual void stopAll() = 0;

    /// The file of a sound under an asset folder.
    static std::string soundPath(const std::string& assetDir, const std::string& name) {
        return assetDir + "/sounds/" + name + ".wav";
    }
    /// Whether a name can safely be a sound's file name (not empty, no ".." or backslash).
    static bool validName(const std::string& name) {
        return !name.empty() && name.find("..") == std::string::npos && name.find('\\') == std::string::npos;
    }
};

}  // namespace tvm
