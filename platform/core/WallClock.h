#pragma once
// The steady clock that networked play measures its deadlines and keep-alives on (main thread
// only). It reads std::chrono::steady_clock, unless a recorder or a replay has taken it over: then
// it reads once a frame, in whole milliseconds, and a replay gives back the recorded readings, so
// that a deadline passes in the same frame of the replay as in the game.

#include <chrono>

namespace tvm {

class WallClock {
public:
    using duration = std::chrono::steady_clock::duration;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::steady_clock::time_point;
    static constexpr bool is_steady = true;

    /// What takes the clock over.
    class Source {
    public:
        virtual ~Source() = default;
        /// The reading for this moment.
        virtual time_point now() = 0;
    };

    /// The clock's reading now.
    static time_point now() { return source_ ? source_->now() : std::chrono::steady_clock::now(); }
    /// Hands the clock to source (not owned; null: the steady clock again).
    static void setSource(Source* source) { source_ = source; }
    /// The source that has the clock, or null.
    static Source* source() { return source_; }

private:
    static inline Source* source_ = nullptr;
};

}  // namespace tvm
