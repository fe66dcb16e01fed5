#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace tvm {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // far more than the game ever layers; stops a runaway loop
constexpr int kBufferFrames = 1024;

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::string assetDir) : assetDir_(std::move(assetDir)) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::warning(std::string("Audio: no sound device could be started (") + SDL_GetError() +
                         "); the game runs without sound");
            return;
        }
        startedSubsystem_ = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        Log::warning(std::string("Audio: no sound device could be opened (") + Mix_GetError() +
                     "); the game runs without sound");
        if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
        return;
    }
    open_ = true;
    owner_.assign(std::size_t(Mix_AllocateChannels(kFirstChannels)), kNoSound);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = soundPath(assetDir_, name);
    if (!validName(name)) {
        Log::warning("Audio: '" + name + "' is not a sound name");
    } else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb"); !rw) {
        Log::warning("Audio: sound '" + name + "' is missing: cannot open " + path + " (" + SDL_GetError() + ")");
    } else {
        // Without a device nothing is decoded, but a missing file is still worth knowing about.
        // The stream is closed here, not by the mixer: some of its failure paths leave it open.
        if (open_ && !(c = Mix_LoadWAV_RW(rw, 0)))
            Log::warning("Audio: sound '" + name + "' cannot be read from " + path + " (" + Mix_GetError() + ")");
        SDL_RWclose(rw);
    }
    chunks_.emplace(name, c);
    return c;
}

bool SdlAudioBackend::load(const std::string& name) { return chunk(name) != nullptr; }

int SdlAudioBackend::freeChannel() {
    for (int ch = 0; ch < int(owner_.size()); ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (int(owner_.size()) >= kMaxChannels) {
        if (!warnedFull_) Log::warning("Audio: " + std::to_string(kMaxChannels) + " sounds already playing; further sounds are dropped");
        warnedFull_ = true;
        return -1;
    }
    const int before = int(owner_.size());
    owner_.resize(std::size_t(Mix_AllocateChannels(std::min(kMaxChannels, before * 2))), kNoSound);
    return int(owner_.size()) > before ? before : -1;
}

SoundHandle SdlAudioBackend::play(const std::string& name, bool loop, float volume) {
    Mix_Chunk* c = chunk(name);
    if (!open_ || !c) return kNoSound;
    const int ch = freeChannel();
    if (ch < 0) return kNoSound;
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The channel's volume is set before it starts so the first samples are not at the old level.
    Mix_Volume(ch, int(std::lround(v * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        Log::warning("Audio: cannot play sound '" + name + "' (" + Mix_GetError() + ")");
        return kNoSound;
    }
    warnedFull_ = false;
    if (SoundHandle old = owner_[std::size_t(ch)]) channels_.erase(old);
    const SoundHandle h = nextHandle_++;
    owner_[std::size_t(ch)] = h;
    channels_[h] = ch;
    return h;
}

int SdlAudioBackend::channelOf(SoundHandle handle) const {
    auto it = channels_.find(handle);
    if (it == channels_.end() || owner_[std::size_t(it->second)] != handle) return -1;
    return it->second;
}

void SdlAudioBackend::stop(SoundHandle handle) {
    const int ch = channelOf(handle);
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlAudioBackend::isPlaying(SoundHandle handle) const {
    const int ch = channelOf(handle);
    return ch >= 0 && Mix_Playing(ch);
}

void SdlAudioBackend::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace tvm
