/*
 * Makes the online duel's scene available to the registry, in one of two ways fixed at compile
 * time by TVM_ONLINE_MODULE. With it, registering only finds the shared library and keeps its path
 * in the scene's builder; the first build of the scene opens the library, and a function found in
 * it does the building. Without it, the linked-in scenes register themselves directly.
 */
#include "app/OnlineScenes.h"

#include <SDL.h>

#include <filesystem>
#include <stdexcept>

#include "online/RoomnetScenes.h"
#include "online/TvM_RoomnetScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

std::string OnlineScenes::modulePath() {
#if defined(TVM_ONLINE_MODULE)
    namespace fs = std::filesystem;
    // Passing an error code makes a failed check count as "not a file" instead of throwing, so the
    // search moves on.
    std::error_code ec;
    // Beside the program, as it is installed; then where the build wrote it.
    if (char* base = SDL_GetBasePath()) {
        const fs::path beside = fs::path(base) / TVM_ONLINE_MODULE_FILE;
        SDL_free(base);
        if (fs::is_regular_file(beside, ec)) return beside.string();
    }
    if (fs::is_regular_file(TVM_BUILD_ONLINE_MODULE, ec)) return TVM_BUILD_ONLINE_MODULE;
#endif
    return {};
}

void OnlineScenes::registerAll(SceneRegistry& registry) {
#if defined(TVM_ONLINE_MODULE)
    const std::string path = modulePath();
    if (path.empty()) {
        Log::warning(std::string("The online duel's module ") + TVM_ONLINE_MODULE_FILE +
                     " is not beside the program: the online duel is left out");
        return;
    }
    // The path is captured by value because the builder runs long after this function has
    // returned.
    registry.add(TvM_RoomnetScene::kName, [path](Scene& scene) { buildFromModule(path, scene); });
#else
    RoomnetScenes::registerAll(registry);
#endif
}

void OnlineScenes::buildFromModule(const std::string& path, Scene& scene) {
    using Build = void (*)(Scene&);
    // Opened once and kept until the process ends: its protocol library registers exit handlers.
    static Build build = nullptr;
    // A failed attempt leaves this null, so the next build of the scene tries again.
    if (!build) {
        void* module = SDL_LoadObject(path.c_str());
        if (!module)
            throw std::runtime_error("The online duel's module " + path + " cannot be opened: " + SDL_GetError());
        build = reinterpret_cast<Build>(SDL_LoadFunction(module, RoomnetScenes::kModuleEntry));
        if (!build) {
            // Copied before unloading, since later SDL calls may overwrite SDL's error text.
            const std::string why = SDL_GetError();
            SDL_UnloadObject(module);
            throw std::runtime_error("The online duel's module " + path + " has no scene: " + why);
        }
        Log::info("The online duel's module " + path + " is open");
    }
    build(scene);
}

}  // namespace tvm
