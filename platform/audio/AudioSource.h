#pragma once
// A named sound on a scene object ("ClickSound", "ArrowCastSound", ...): the game finds the object
// by name and calls play(). It plays through the engine's AudioBackend service and is silent when
// there is none, or while the engine's SoundSwitch is off; callers never ask the switch themselves.

#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace tvm {

class AudioSource : public Component {
    TVM_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    /// A copy has the same sound settings but is not playing.
    AudioSource(const AudioSource& other);

    /// The sound's name: assets/sounds/<clip>.wav.
    std::string clip;
    /// Plays over and over until stopped.
    bool loop = false;
    /// Volume 0..1.
    float volume = 1.0f;
    /// Plays whenever the object becomes shown (on creation too).
    bool playOnAwake = false;

    /// Starts the clip from its beginning, cutting this source's earlier play; does nothing while
    /// the sound switch is off.
    void play();
    /// Stops this source's play.
    void stop();
    /// Whether this source's last play is still sounding.
    bool isPlaying() const;

    /// Plays when playOnAwake is set.
    void onEnable() override;
    /// Stops a looping play; a one-shot plays out.
    void onDisable() override;
    /// Stops a looping play; a one-shot plays out.
    void onDestroy() override;
    /// Writes clip, loop, volume, playOnAwake and playing.
    void describe(nlohmann::json& out) const override;

private:
    AudioBackend* backend() const;

    SoundHandle handle_ = kNoSound;
    AudioBackend* playedOn_ = nullptr;  // compared only, never used once the service has changed
};

}  // namespace tvm
