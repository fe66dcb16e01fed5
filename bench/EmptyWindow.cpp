// The yardstick for the game's start-up and memory in a window: an SDL program that opens the
// same window with the same renderer as the game and presents empty frames, reporting the same
// lines the game logs (first presented frame, resident memory). bench/window_measure.py runs it
// side by side with the game.
//
//   empty_window [--frames N]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kb = 0;
            if (fields >> kb) return kb / 1024;
        }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1067, 600,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    // As the game's renderer: accelerated with vsync, or software when that fails.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "Cannot make a renderer: %s\n", SDL_GetError());
        return 1;
    }
    for (long f = 1; f <= frames; ++f) {
        for (SDL_Event e; SDL_PollEvent(&e);)
            if (e.type == SDL_QUIT) frames = f;
        SDL_SetRenderDrawColor(renderer, 49, 77, 121, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (f == 1) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("First frame presented at steady clock %.3f ms\n",
                        std::chrono::duration<double, std::milli>(now).count());
            std::fflush(stdout);
        }
    }
    std::printf("Resident memory %.1f MB\n", residentMegabytes());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
