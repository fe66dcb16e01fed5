#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/audio/SoundSwitch.h"
#include "platform/core/Engine.h"

namespace tvm {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), loop(other.loop), volume(other.volume), playOnAwake(other.playOnAwake) {}

AudioBackend* AudioSource::backend() const { return engine().service<AudioBackend>(); }

void AudioSource::play() {
    // With the sound off a play is not asked for at all: what already sounds plays on.
    if (const auto* sound = engine().service<SoundSwitch>(); sound && !sound->on()) return;
    AudioBackend* b = backend();
    if (b && b == playedOn_ && handle_ != kNoSound) b->stop(handle_);
    handle_ = kNoSound;
    playedOn_ = b;
    if (!b || clip.empty()) return;
    handle_ = b->play(clip, loop, volume);
}

void AudioSource::stop() {
    AudioBackend* b = backend();
    if (b && b == playedOn_ && handle_ != kNoSound) b->stop(handle_);
    handle_ = kNoSound;
}

bool AudioSource::isPlaying() const {
    AudioBackend* b = backend();
    return b && b == playedOn_ && handle_ != kNoSound && b->isPlaying(handle_);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

// A one-shot sound plays out when its object is hidden or its scene unloads: a button's click
// would otherwise be cut by the very scene change the button asked for. A loop has no end of its
// own, so it stops with its object.
void AudioSource::onDisable() {
    if (loop) stop();
}

void AudioSource::onDestroy() {
    if (loop) stop();
}

void AudioSource::describe(nlohmann::json& out) const {
    out["clip"] = clip;
    out["loop"] = loop;
    out["volume"] = volume;
    out["playOnAwake"] = playOnAwake;
    out["playing"] = isPlaying();
}

}  // namespace tvm
