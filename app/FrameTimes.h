#pragma once
// How long a window's frames take to run, scene by scene: for each scene the number of frames,
// how many after its first took longer than a 60 Hz frame, and the longest (with vsync on, a
// frame includes its wait for the display; SDL_RENDER_VSYNC=0 turns that off for measuring). Logged when the scene
// is left and at exit, with the moment the first frame was presented, so that start-up and
// stutter can be measured on a real display (bench/window_measure.py reads these lines).
//
// Each frame's time is also split into the game's own work (input, physics, behaviours, routines,
// scene changes), loading images while drawing, the rest of drawing, and presenting the frame, so
// that a long frame tells where its time went: the longest frame's split is logged, and the sum
// of the splits of every frame over the budget.

#include <chrono>
#include <string>

namespace tvm {

class FrameTimes {
public:
    /// A frame longer than this misses a 60 Hz display's refresh.
    static constexpr double kBudgetMs = 1000.0 / 60;

    /// Where a frame's drawing time went, in milliseconds (the rest of the frame is the game's).
    struct Drawing {
        double loadingMs = 0;     ///< decoding and uploading images drawing had to wait for
        double drawingMs = 0;     ///< the rest of the drawing, up to presenting
        double presentingMs = 0;  ///< presenting the frame (with vsync on, the wait for the display too)
    };

    /// Counts one frame of the named scene that took ms milliseconds; loadsSoFar is the renderer's
    /// running count of images it had to load while drawing, drawing where the drawing's time went.
    void add(const std::string& scene, double ms, long loadsSoFar, const Drawing& drawing);
    /// Logs the first presented frame: the steady clock's reading, in milliseconds.
    static void logFirstPresented();
    /// Logs the current scene's figures (at exit).
    void finish();
    /// The process's resident memory in megabytes, or a negative number where it cannot be read.
    static double residentMegabytes();

private:
    struct Split {
        double gameMs = 0;
        Drawing drawing;
        void add(const Split& s);
    };
    static std::string describe(const Split& s);
    void report() const;
    std::string scene_;
    long frames_ = 0;
    long overBudget_ = 0;
    double worstMs_ = 0;
    long loadsAtFirst_ = 0;
    long loadsAfterFirst_ = 0;
    Split worst_;          // the longest frame's
    Split overBudgetSum_;  // of every frame over the budget
};

}  // namespace tvm
