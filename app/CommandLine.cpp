/*
 * Turns argv into a CommandLine in two stages. CLI11 first splits the options, handles help and
 * version and checks that input files exist; then parse() checks numbers, combinations of options,
 * the screen size and the data folder, in that order. The first failure ends parsing through
 * refuse(), so one run reports one problem. A caller must look at exitNow before using the other
 * fields, since they may be only partly filled.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <regex>

namespace tvm {
namespace {

// The limits here are also spelled out in the option help and refusal messages below; change them
// together.
constexpr long kMaxFrames = 1000000000;
constexpr double kMinDtSec = 0.0001;
constexpr double kMaxDtSec = 1.0;
// Room left within the system's path limit for the files the game keeps in the folder.
constexpr std::size_t kMostDataDirBytes = PATH_MAX - 64;
constexpr std::size_t kShownPathBytes = 80;

// Whether the system can name the folder, and the game's files in it.
bool usablePath(const std::string& path) {
    // Lengths are in bytes, so a name with non-ASCII letters reaches the limit with fewer
    // characters.
    if (path.size() > kMostDataDirBytes) return false;
    std::size_t from = 0;
    // Measures each name between slashes; the return line measures the last one. For "/a/bcd" the
    // loop sees lengths 0 and 1, and the return sees 3.
    for (std::size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1)
        if (slash - from > NAME_MAX) return false;
    return path.size() - from <= NAME_MAX;
}

// A whole number from lo to hi written as plain digits, or nothing.
std::optional<long long> wholeNumber(const std::string& text, long long lo, long long hi) {
    // from_chars alone would accept a minus sign, so "-0" would pass as 0; the digit check refuses
    // it.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Too many digits for a long long set ec, so an overflowing number is refused rather than
    // wrapped.
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// A finite number of seconds from lo to hi, or nothing (NaN and infinities are no frame time).
std::optional<double> seconds(const std::string& text, double lo, double hi) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "0.5s" leaves p short of the end
    // and is refused. It also reads "nan", for which both range comparisons are false; only
    // isfinite stops that one.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

}  // namespace

CommandLine CommandLine::parse(int argc, char** argv) {
    CommandLine c;
    CLI::App app{
        "Tovin Vs Murak: a two-dimensional archery game.\n"
        "Without options it opens the game's window. With --headless it runs the real game without a\n"
        "window or sound device, driven by an input script, and writes snapshots and screenshots.",
        "tovin-vs-murak"};
    app.set_version_flag("--version", "Tovin Vs Murak 0.1");
    // Taken as text, so that the checks below decide what is valid and can quote exactly what was
    // typed.
    std::string size, frames, dt, seed;
    app.add_flag("--headless", c.headless, "Run without a window and without sound");
    app.add_option("--scene", c.scene, "First scene (default \"FrontPage\")");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames (1 to 1000000000)");
    auto* dtOpt = app.add_option("--dt", dt, "Fixed frame time in seconds, 0.0001 to 1 (default 1/60 when headless)");
    app.add_flag("--realtime", c.realtime, "Headless: pace the frames to the wall clock, one every --dt seconds");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random numbers (0 to 4294967295)");
    app.add_option("--data-dir", c.dataDir, "Folder of the settings store and the cache (default: the user's folders)");
    auto* sizeOpt = app.add_option("--size", size, "Screen size in pixels, WxH (default 1067x600)");
    // A missing file fails inside app.parse() and leaves through the catch below, as does one
    // given to --replay.
    app.add_option("--script", c.scriptPath, "Input timeline for a scripted run")->check(CLI::ExistingFile);
    app.add_option("--log", c.logPath, "Write the debug log to this file");
    app.add_option("--record", c.recordPath, "Also write the replay of each duel or archery game to this file");
    app.add_option("--replay", c.replayPath, "Play a recorded game (a window, or --headless as fast as it goes)")
        ->check(CLI::ExistingFile);
    app.add_option("--clip", c.clipPath, "With --replay: write its best shot as an animated WebP (headless)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        c.exitNow = true;
        // exit() prints the help, version or error text and returns 0 for the first two; CLI11's
        // various error codes all become 2.
        c.exitCode = app.exit(e) == 0 ? 0 : 2;
        return c;
    }
    // Changes c itself and returns a copy of it, so each caller can refuse in a single return
    // statement.
    auto refuse = [&](const std::string& message, const std::string& got) {
        std::fprintf(stderr, "%s, got \"%s\"\n", message.c_str(), got.c_str());
        c.exitNow = true;
        c.exitCode = 2;
        return c;
    };
    // count() tells an absent option from one given an empty value: the first leaves the optional
    // unset for later code to choose a default, the second is refused.
    if (framesOpt->count()) {
        const auto n = wholeNumber(frames, 1, kMaxFrames);
        if (!n) return refuse("--frames: expected a whole number of frames from 1 to 1000000000", frames);
        c.frames = long(*n);
    }
    if (dtOpt->count()) {
        const auto s = seconds(dt, kMinDtSec, kMaxDtSec);
        if (!s) return refuse("--dt: expected a frame time in seconds from 0.0001 to 1 (for example 0.0166667)", dt);
        c.dtSec = *s;
    }
    if (seedOpt->count()) {
        // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
        const auto n = wholeNumber(seed, 0, 4294967295LL);
        if (!n) return refuse("--seed: expected a whole number from 0 to 4294967295", seed);
        c.seed = unsigned(*n);
    }
    // An empty path counts as not given, here and for the replay checks that follow.
    if (!c.clipPath.empty() && c.replayPath.empty()) return refuse("--clip: needs --replay FILE", c.clipPath);
    if (!c.replayPath.empty()) {
        // A replay starts where its game did: its scene, random numbers, frame times and screen.
        for (const auto* given : {"--scene", "--seed", "--dt", "--size", "--record"})
            if (app.count(given))
                return refuse("--replay: the recorded game sets its own scene, seed, frame times and size; it "
                              "cannot go with",
                              given);
        if (!c.clipPath.empty()) c.headless = true;  // a clip is drawn offscreen
    }
    if (sizeOpt->count()) {
        std::smatch m;
        static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
        // The pattern admits two to five digits, so stoi cannot overflow; this narrows the range.
        // "1067x600" passes, while "99x600" matches the pattern but fails here.
        auto side = [](const std::string& digits) { return std::stoi(digits) >= 100 && std::stoi(digits) <= 16384; };
        if (!std::regex_match(size, m, pattern) || !side(m[1]) || !side(m[2]))
            return refuse("--size: expected WxH in pixels, from 100x100 to 16384x16384 (for example 1067x600)", size);
        c.width = std::stoi(m[1]);
        c.height = std::stoi(m[2]);
    }
    // Only a folder that was given is checked, by length alone; whether it exists or can be
    // written is not looked at. The message shows at most the first 80 bytes of a long path.
    if (!c.dataDir.empty() && !usablePath(c.dataDir))
        return refuse("--data-dir: the folder's name is longer than the system allows (at most " +
                          std::to_string(kMostDataDirBytes) + " characters, " + std::to_string(NAME_MAX) +
                          " between slashes)",
                      c.dataDir.size() > kShownPathBytes ? c.dataDir.substr(0, kShownPathBytes) + "..." : c.dataDir);
    return c;
}

}  // namespace tvm
