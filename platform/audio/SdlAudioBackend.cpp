#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/MixerLibrary.h"
#include "platform/core/Log.h"

namespace tvm {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;  // far more than the game ever layers; stops a runaway loop
constexpr int kBufferFrames = 1024;

const std::string kWithoutSound = "; the game runs without sound";

// Decodes a sound file with the mixer; null with the reason in `problem` when it cannot.
Mix_Chunk* decode(const MixerLibrary::Calls* mix, const std::string& assetDir, const std::string& name,
                  std::string& problem) {
    const std::string path = AudioBackend::soundPath(assetDir, name);
    if (!AudioBackend::validName(name)) {
        problem = "Audio: '" + name + "' is not a sound name";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        problem = "Audio: sound '" + name + "' is missing: cannot open " + path + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a device nothing is decoded, but a missing file is still worth knowing about.
    // The stream is closed here, not by the mixer: some of its failure paths leave it open.
    Mix_Chunk* c = nullptr;
    if (mix && !(c = mix->loadWav(rw, 0)))
        problem = "Audio: sound '" + name + "' cannot be read from " + path + " (" + SDL_GetError() + ")";
    SDL_RWclose(rw);
    return c;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(std::string assetDir, Opening opening, std::vector<std::string> library)
    : assetDir_(std::move(assetDir)),
      libraryNames_(library.empty() ? MixerLibrary::defaultNames() : std::move(library)),
      later_(opening == Opening::kLater) {
    if (later_) return;
    Opened opened;
    if (startSubsystem(opened)) openDevice(opened, assetDir_, libraryNames_, {});
    adopt(opened);
}

SdlAudioBackend::~SdlAudioBackend() {
    waiting_.clear();  // nothing is to start now
    waitUntilOpened();
    if (open_) {
        const MixerLibrary::Calls& mix = library_->calls();
        mix.haltChannel(-1);
        for (auto& [name, c] : chunks_)
            if (c) mix.freeChunk(c);
        mix.closeAudio();
    }
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::startSubsystem(Opened& out) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        out.problem = std::string("Audio: no sound device could be started (") + SDL_GetError() + ")" + kWithoutSound;
        return false;
    }
    out.startedSubsystem = true;
    return true;
}

void SdlAudioBackend::openDevice(Opened& out, const std::string& assetDir, const std::vector<std::string>& library,
                                 const std::vector<std::string>& sounds) {
    std::string why;
    out.library = MixerLibrary::open(library, why);
    if (!out.library) {
        out.problem = "Audio: the sound mixer cannot be loaded (" + why + ")" + kWithoutSound;
        return;
    }
    const MixerLibrary::Calls& mix = out.library->calls();
    if (mix.openAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        out.problem = std::string("Audio: no sound device could be opened (") + SDL_GetError() + ")" + kWithoutSound;
        return;
    }
    out.open = true;
    out.channels = mix.allocateChannels(kFirstChannels);
    // Decoded here, off the frames' thread; what cannot be read is left to be reported by name
    // when it is first played.
    for (const std::string& name : sounds) {
        std::string problem;
        if (Mix_Chunk* c = decode(&mix, assetDir, name, problem)) out.chunks.emplace(name, c);
    }
}

void SdlAudioBackend::adopt(Opened& opened) {
    library_ = std::move(opened.library);
    open_ = opened.open;
    // SDL's audio part is stopped on the thread that started it, at the end: stopping it takes as
    // long as several frames, even when no device came of it.
    startedSubsystem_ = opened.startedSubsystem;
    if (!opened.problem.empty()) Log::warning(opened.problem);
    if (open_) {
        owner_.assign(std::size_t(std::max(0, opened.channels)), kNoSound);
        chunks_.merge(opened.chunks);
    }
    // Plays asked for while the device opened start now, in the order they were asked for.
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (Waiting& w : waiting)
        if (Mix_Chunk* c = open_ ? chunk(w.name) : nullptr) startOn(c, w.name, w.loop, w.volume, w.handle);
}

void SdlAudioBackend::start() {
    if (!later_ || started_) return;
    started_ = true;
    opened_ = std::make_unique<Opened>();
    // SDL's audio part is started on the frames' thread, as some platforms' sound drivers expect of
    // the thread that will also stop it; only the mixer and the device open on the other.
    if (!startSubsystem(*opened_)) {
        openingDone_.store(true, std::memory_order_release);
        return;
    }
    // SDL works out the processor's features the first time anything asks, without a lock: asked
    // here, they are settled before the mixer's sample converters look at them on the thread.
    (void)SDL_HasSSE2();
    opening_ = std::thread([this, sounds = preload_] {
        openDevice(*opened_, assetDir_, libraryNames_, sounds);
        SDL_TLSCleanup();
        openingDone_.store(true, std::memory_order_release);
    });
}

void SdlAudioBackend::waitUntilOpened() {
    if (opening_.joinable()) opening_.join();
    settled();
}

void SdlAudioBackend::poll() { settled(); }

bool SdlAudioBackend::settled() const {
    if (!later_) return true;
    if (!opened_ || !openingDone_.load(std::memory_order_acquire)) return false;
    // Taking over changes what the backend holds, not what it is asked: so a const question may do it.
    auto* self = const_cast<SdlAudioBackend*>(this);
    if (self->opening_.joinable()) self->opening_.join();
    std::unique_ptr<Opened> opened = std::move(self->opened_);
    self->later_ = false;
    self->adopt(*opened);
    return true;
}

bool SdlAudioBackend::deviceOpen() const { return settled() && open_; }

Mix_Chunk* SdlAudioBackend::chunk(const std::string& name) {
    auto it = chunks_.find(name);
    if (it != chunks_.end()) return it->second;
    std::string problem;
    Mix_Chunk* c = decode(open_ ? &library_->calls() : nullptr, assetDir_, name, problem);
    if (!problem.empty()) Log::warning(problem);
    chunks_.emplace(name, c);
    return c;
}

bool SdlAudioBackend::load(const std::string& name) {
    if (settled()) return chunk(name) != nullptr;
    // Decoded with the device; until then, whether there is anything to decode.
    if (!validName(name)) return false;
    SDL_RWops* rw = SDL_RWFromFile(soundPath(assetDir_, name).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    if (!started_ && std::find(preload_.begin(), preload_.end(), name) == preload_.end()) preload_.push_back(name);
    return true;
}

int SdlAudioBackend::freeChannel() {
    const MixerLibrary::Calls& mix = library_->calls();
    for (int ch = 0; ch < int(owner_.size()); ++ch)
        if (!mix.playing(ch)) return ch;
    if (int(owner_.size()) >= kMaxChannels) {
        if (!warnedFull_) Log::warning("Audio: " + std::to_string(kMaxChannels) + " sounds already playing; further sounds are dropped");
        warnedFull_ = true;
        return -1;
    }
    const int before = int(owner_.size());
    owner_.resize(std::size_t(mix.allocateChannels(std::min(kMaxChannels, before * 2))), kNoSound);
    return int(owner_.size()) > before ? before : -1;
}

SoundHandle SdlAudioBackend::play(const std::string& name, bool loop, float volume) {
    if (!settled()) {
        if (!validName(name)) return kNoSound;
        const SoundHandle h = nextHandle_++;
        waiting_.push_back({h, name, loop, volume});
        return h;
    }
    Mix_Chunk* c = chunk(name);
    if (!open_ || !c) return kNoSound;
    return startOn(c, name, loop, volume, nextHandle_++);
}

SoundHandle SdlAudioBackend::startOn(Mix_Chunk* c, const std::string& name, bool loop, float volume, SoundHandle h) {
    const MixerLibrary::Calls& mix = library_->calls();
    const int ch = freeChannel();
    if (ch < 0) return kNoSound;
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // The channel's volume is set before it starts so the first samples are not at the old level.
    mix.volume(ch, int(std::lround(v * MIX_MAX_VOLUME)));
    if (mix.playChannelTimed(ch, c, loop ? -1 : 0, -1) < 0) {
        Log::warning("Audio: cannot play sound '" + name + "' (" + SDL_GetError() + ")");
        return kNoSound;
    }
    warnedFull_ = false;
    if (SoundHandle old = owner_[std::size_t(ch)]) channels_.erase(old);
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
    // Dropped before a finished opening is taken over, so that it never starts at all.
    std::erase_if(waiting_, [handle](const Waiting& w) { return w.handle == handle; });
    if (!settled()) return;
    const int ch = channelOf(handle);
    if (ch >= 0) library_->calls().haltChannel(ch);
}

bool SdlAudioBackend::isPlaying(SoundHandle handle) const {
    if (!settled())
        return std::any_of(waiting_.begin(), waiting_.end(), [handle](const Waiting& w) { return w.handle == handle; });
    const int ch = channelOf(handle);
    return ch >= 0 && library_->calls().playing(ch);
}

void SdlAudioBackend::stopAll() {
    waiting_.clear();
    if (!settled()) return;
    if (open_) library_->calls().haltChannel(-1);
}

}  // namespace tvm
