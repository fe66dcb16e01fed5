/*
 * Stands in for a sound device by bookkeeping alone. play() records the engine's frame and time
 * with the sound's length, and isPlaying() works out from them, when asked, whether the sound
 * would still be heard; no timer ends a play. Lengths come from WAV headers through a cache. Plays
 * and journal entries are kept apart, so trimming the journal never affects what is sounding.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/WavHeader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tvm {

NullAudioBackend::NullAudioBackend(const Engine& engine, std::string assetDir)
    : engine_(engine), assetDir_(std::move(assetDir)) {}

// Failures are cached as nullopt too, so a missing file is looked for and warned about once per
// name. With an empty asset directory every length is unknown and nothing is logged.
std::optional<double> NullAudioBackend::lengthOf(const std::string& name) {
    auto it = lengths_.find(name);
    if (it != lengths_.end()) return it->second;
    std::optional<double> length;
    if (!assetDir_.empty()) {
        const std::string path = soundPath(assetDir_, name);
        std::optional<WavHeader> header;
        if (validName(name)) header = WavHeader::readFile(path);
        // A zero byte rate would give a duration of 0, so it counts as an unknown length instead.
        if (header && header->byteRate)
            length = header->durationSec();
        else
            Log::warning("Audio: sound '" + name + "' has no readable WAV file at " + path);
    }
    lengths_.emplace(name, length);
    return length;
}

bool NullAudioBackend::load(const std::string& name) { return lengthOf(name).has_value(); }

// A sound without a readable file still gets a handle, a count and a journal entry. Pruning
// changes no answer: a forgotten handle reads as not playing and stop() ignores it, just as for a
// finished one. Loops survive it until stopped.
SoundHandle NullAudioBackend::play(const std::string& name, bool loop, float volume) {
    // Finished plays are forgotten now and then so a long run does not keep every play ever made.
    if (plays_.size() >= kPruneAt)
        std::erase_if(plays_, [this](const auto& entry) { return !isPlaying(entry.first); });
    const SoundHandle h = nextHandle_++;
    plays_[h] = Play{name, engine_.frameCount(), engine_.time(), lengthOf(name), loop};
    ++playCounts_[name];
    journal({AudioEvent::Kind::Play, name, engine_.frameCount(), h, loop, std::clamp(volume, 0.0f, 1.0f)});
    return h;
}

void NullAudioBackend::stop(SoundHandle handle) {
    auto it = plays_.find(handle);
    if (it == plays_.end() || it->second.stopped) return;
    // Asked before the flag is set, because isPlaying() is false for any stopped play.
    const bool wasPlaying = isPlaying(handle);
    it->second.stopped = true;
    // Only a stop that silences something is worth a journal entry.
    if (wasPlaying)
        journal({AudioEvent::Kind::Stop, it->second.name, engine_.frameCount(), handle, it->second.loop, 0.0f});
}

void NullAudioBackend::journal(AudioEvent e) {
    while (events_.size() >= journalLimit_) events_.pop_front();
    events_.push_back(std::move(e));
}

void NullAudioBackend::setJournalLimit(std::size_t limit) {
    // At least one, since with a limit of 0 the loop in journal() would go on popping an empty
    // deque.
    journalLimit_ = std::max<std::size_t>(1, limit);
    while (events_.size() > journalLimit_) events_.pop_front();
}

// A 0.5 s sound started at time 10.0 is playing at 10.4 and over at 10.5. Even a shorter one
// counts as playing throughout the frame it started in.
bool NullAudioBackend::isPlaying(SoundHandle handle) const {
    auto it = plays_.find(handle);
    if (it == plays_.end() || it->second.stopped) return false;
    const Play& p = it->second;
    if (p.loop) return true;
    if (!p.lengthSec) return engine_.frameCount() == p.frame;
    // Engine time already includes the frame the play started in; the sound runs from there.
    return engine_.time() - p.startSec < *p.lengthSec || engine_.frameCount() == p.frame;
}

void NullAudioBackend::stopAll() {
    // stop() only marks the entry and erases nothing, so the iteration stays valid. Handles grow
    // with each play, so the stops are journaled in the order the plays began.
    for (auto& [h, p] : plays_) stop(h);
}

std::vector<std::string> NullAudioBackend::played() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e.name);
    return out;
}

int NullAudioBackend::playCount(const std::string& name) const {
    auto it = playCounts_.find(name);
    return it == playCounts_.end() ? 0 : it->second;
}

}  // namespace tvm
