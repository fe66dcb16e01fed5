/*
 * Gathers frame timings for one scene at a time and logs them as a single line. Each call to add
 * compares the scene's name with the stored one; a change reports the old figures and clears them
 * before the new frame is counted. The last scene has no successor to trigger its report, so
 * finish must follow the last add.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace tvm {
namespace {

std::string fixed(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

void FrameTimes::Split::add(const Split& s) {
    gameMs += s.gameMs;
    drawing.loadingMs += s.drawing.loadingMs;
    drawing.drawingMs += s.drawing.drawingMs;
    drawing.presentingMs += s.drawing.presentingMs;
}

void FrameTimes::add(const std::string& scene, double ms, long loadsSoFar, const Drawing& drawing) {
    if (scene != scene_) {
        // Before the very first frame there is nothing to report, only an empty name.
        if (frames_ > 0) report();
        scene_ = scene;
        frames_ = overBudget_ = 0;
        worstMs_ = 0;
        loadsAfterFirst_ = 0;
        worst_ = overBudgetSum_ = {};
    }
    // The first frame of a scene may finish its loading; every later one must fit the budget.
    if (frames_ > 0) {
        const double drawn = drawing.loadingMs + drawing.drawingMs + drawing.presentingMs;
        // The game's share is what drawing leaves over: a 20 ms frame with 3 + 5 + 8 ms of drawing
        // gives 4 ms. Separately measured parts may add up to slightly more than ms, hence the
        // floor at zero.
        const Split split{std::max(0.0, ms - drawn), drawing};
        if (ms > kBudgetMs) {
            ++overBudget_;
            overBudgetSum_.add(split);
        }
        // Tracked apart from the budget, so a scene with no slow frame still has a longest one; on
        // a tie the earlier frame stays.
        if (ms > worstMs_) {
            worstMs_ = ms;
            worst_ = split;
        }
        // The renderer's count runs on across scenes, so the first frame's reading is subtracted:
        // 40 then, 43 now, gives 3.
        loadsAfterFirst_ = loadsSoFar - loadsAtFirst_;
    } else {
        loadsAtFirst_ = loadsSoFar;
    }
    ++frames_;
}

void FrameTimes::logFirstPresented() {
    // Counted from the clock's own epoch, so the figure means something only beside another
    // reading of the same clock.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    Log::info("First frame presented at steady clock " + fixed(ms, 3) + " ms");
}

void FrameTimes::finish() {
    if (frames_ > 0) report();
    // A second finish would otherwise log the same scene again.
    frames_ = 0;
    const double rss = residentMegabytes();
    if (rss >= 0) Log::info("Resident memory " + fixed(rss, 1) + " MB");
}

std::string FrameTimes::describe(const Split& s) {
    return "game " + fixed(s.gameMs, 2) + " ms, loading images " + fixed(s.drawing.loadingMs, 2) + " ms, drawing " +
           fixed(s.drawing.drawingMs, 2) + " ms, presenting " + fixed(s.drawing.presentingMs, 2) + " ms";
}

void FrameTimes::report() const {
    Log::info("Frames of scene \"" + scene_ + "\": " + std::to_string(frames_) + ", " + std::to_string(overBudget_) +
              " over " + fixed(kBudgetMs, 1) + " ms after the first, the longest " + fixed(worstMs_, 2) + " ms, " +
              std::to_string(loadsAfterFirst_) +
              " images loaded while drawing after the first; the longest: " + describe(worst_) + "; the frames over " +
              fixed(kBudgetMs, 1) + " ms together: " + describe(overBudgetSum_));
}

double FrameTimes::residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) {
            // The value follows the six-character label in kB: 204800 gives 200 MB. Without the
            // file or the line, the loop ends and -1 is returned.
            std::istringstream fields(line.substr(6));
            double kb = 0;
            if (fields >> kb) return kb / 1024;
        }
    return -1;
}

}  // namespace tvm
