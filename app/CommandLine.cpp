#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>

namespace tvm {

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    CLI::App app{
        "Tovin Vs Murak: a two-dimensional archery game.\n"
        "Without options it opens the game's window. With --headless it runs the real game without a\n"
        "window or sound device, driven by an input script, and writes snapshots and screenshots.",
        "tovin-vs-murak"};
    app.set_version_flag("--version", "Tovin Vs Murak 0.1");
    std::string size;
    double dt = 0;
    long frames = 0;
    unsigned seed = 0;
    app.add_flag("--headless", c.headless, "Run without a window and without sound");
    app.add_option("--scene", c.scene, "First scene (default \"FrontPage\")");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* dtOpt = app.add_option("--dt", dt, "Fixed frame time in seconds (default 1/60 when headless)")
                      ->check(CLI::Range(0.0001, 1.0));
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--data-dir", c.dataDir, "Folder of the settings store and the cache (default: the user's folders)");
    auto* sizeOpt = app.add_option("--size", size, "Screen size in pixels, WxH (default 1067x600)");
    app.add_option("--script", c.scriptPath, "Input timeline for a scripted run")->check(CLI::ExistingFile);
    app.add_option("--log", c.logPath, "Write the debug log to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        c.exitNow = true;
        c.exitCode = app.exit(e) == 0 ? 0 : 2;
        return c;
    }
    if (framesOpt->count()) c.frames = frames;
    if (dtOpt->count()) c.dtSec = dt;
    if (seedOpt->count()) c.seed = seed;
    if (sizeOpt->count()) {
        std::smatch m;
        static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
        if (!std::regex_match(size, m, pattern) || std::stoi(m[1]) < 100 || std::stoi(m[2]) < 100) {
            std::fprintf(stderr, "--size: expected WxH in pixels, at least 100x100 (for example 1067x600), got \"%s\"\n",
                         size.c_str());
            c.exitNow = true;
            c.exitCode = 2;
            return c;
        }
        c.width = std::stoi(m[1]);
        c.height = std::stoi(m[2]);
    }
    return c;
}

}  // namespace tvm
