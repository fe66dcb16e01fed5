#pragma once
// The sound mixing library, opened while the game runs instead of when it starts. Linked in, it
// and the codecs it brings (some thirty libraries) would be loaded before the first line of the
// game runs, and every library loaded after them (the window's graphics driver among them) would
// take longer to link: opened once the first frame is on screen, on a thread of its own, it holds
// up nothing. Only the few calls the game makes are looked up.

#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

namespace tvm {

class MixerLibrary {
public:
    /// The mixer's calls the game uses.
    struct Calls {
        int(SDLCALL* openAudio)(int, Uint16, int, int) = nullptr;
        void(SDLCALL* closeAudio)() = nullptr;
        int(SDLCALL* allocateChannels)(int) = nullptr;
        Mix_Chunk*(SDLCALL* loadWav)(SDL_RWops*, int) = nullptr;
        void(SDLCALL* freeChunk)(Mix_Chunk*) = nullptr;
        int(SDLCALL* playChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
        int(SDLCALL* haltChannel)(int) = nullptr;
        int(SDLCALL* playing)(int) = nullptr;
        int(SDLCALL* volume)(int, int) = nullptr;
    };

    /// The library's file names on this platform, the first that opens is used.
    static std::vector<std::string> defaultNames();
    /// Opens the first of the names that loads and has every call; null, with the reason in
    /// `problem`, when none does.
    static std::unique_ptr<MixerLibrary> open(const std::vector<std::string>& names, std::string& problem);

    /// Forgets the calls; the library itself stays loaded until the process ends.
    ~MixerLibrary();
    MixerLibrary(const MixerLibrary&) = delete;
    MixerLibrary& operator=(const MixerLibrary&) = delete;

    /// The calls, all present.
    const Calls& calls() const { return calls_; }

private:
    MixerLibrary() = default;
    Calls calls_;
};

}  // namespace tvm
