/*
 * Finds a usable sound mixer at run time and hands out pointers to its functions. open() tries the
 * candidate names in order, and lookUp() fills one pointer of Calls at a time while noting the
 * names it cannot find. A candidate is accepted only when that list stays empty, so whoever holds
 * a MixerLibrary can call through calls() without null checks.
 */
#include "platform/audio/MixerLibrary.h"

#include <SDL.h>

namespace tvm {
namespace {

// F is deduced from the field passed in, so the cast takes that field's exact signature. Failed
// names are joined with commas, as in "Mix_Playing, Mix_Volume".
template <typename F>
bool lookUp(void* handle, const char* name, F& into, std::string& missing) {
    into = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    if (!into) missing += missing.empty() ? name : std::string(", ") + name;
    return into != nullptr;
}

}  // namespace

std::vector<std::string> MixerLibrary::defaultNames() {
#if defined(_WIN32)
    return {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
    // Inside the application bundle first, then wherever the loader looks.
    return {"@rpath/SDL2_mixer.framework/SDL2_mixer", "@rpath/libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer-2.0.0.dylib"};
#elif defined(__ANDROID__)
    return {"libSDL2_mixer.so"};
#else
    return {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif
}

std::unique_ptr<MixerLibrary> MixerLibrary::open(const std::vector<std::string>& names, std::string& problem) {
    problem.clear();
    for (const std::string& name : names) {
        void* handle = SDL_LoadObject(name.c_str());
        if (!handle) {
            problem += (problem.empty() ? "" : "; ") + std::string(SDL_GetError());
            continue;
        }
        // The constructor is private, so std::make_unique could not be used here.
        std::unique_ptr<MixerLibrary> lib(new MixerLibrary);
        Calls& c = lib->calls_;
        std::string missing;
        // The lookups go on after one fails, so the message names every missing call at once.
        lookUp(handle, "Mix_OpenAudio", c.openAudio, missing);
        lookUp(handle, "Mix_CloseAudio", c.closeAudio, missing);
        lookUp(handle, "Mix_AllocateChannels", c.allocateChannels, missing);
        lookUp(handle, "Mix_LoadWAV_RW", c.loadWav, missing);
        lookUp(handle, "Mix_FreeChunk", c.freeChunk, missing);
        lookUp(handle, "Mix_PlayChannelTimed", c.playChannelTimed, missing);
        lookUp(handle, "Mix_HaltChannel", c.haltChannel, missing);
        lookUp(handle, "Mix_Playing", c.playing, missing);
        lookUp(handle, "Mix_Volume", c.volume, missing);
        if (missing.empty()) {
            // Reasons gathered from earlier candidates no longer matter once one is accepted.
            problem.clear();
            return lib;
        }
        problem += (problem.empty() ? "" : "; ") + name + " lacks " + missing;
        // The pointers already looked up die with lib at the end of this pass.
        SDL_UnloadObject(handle);
    }
    // The loop never ran, so without this the caller would get null and an empty reason.
    if (names.empty()) problem = "no library name to open";
    return nullptr;
}

// The library stays loaded until the process ends: the sound servers' libraries it brings start
// threads and register exit handlers of their own, which unloading would leave pointing nowhere.
MixerLibrary::~MixerLibrary() = default;

}  // namespace tvm
