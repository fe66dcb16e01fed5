#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine between
// frames. A routine co_awaits WaitSeconds{s}, WaitEndOfFrame{} or NextFrame{}.

#include <coroutine>
#include <exception>
#include <utility>

namespace tvm {

/// Suspends the routine until at least `seconds` of frame time have passed, and never before the next frame.
struct WaitSeconds {
    double seconds = 0;
};
/// Suspends the routine until the current frame has been drawn (screen capture waits for this).
struct WaitEndOfFrame {};
/// Suspends the routine until the routines step of the next frame.
struct NextFrame {};

class Routine {
public:
    enum class WaitKind { None, Seconds, EndOfFrame, NextFrame };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            waitKind = WaitKind::Seconds;
            waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitEndOfFrame) {
            waitKind = WaitKind::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            waitKind = WaitKind::NextFrame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Whether the routine has run to its end (or holds nothing).
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the routine until its next wait or its end; returns false when it has ended.
    bool resume();
    /// What the routine waits for now.
    WaitKind waitKind() const { return handle_ ? handle_.promise().waitKind : WaitKind::None; }
    /// The seconds of its current WaitSeconds.
    double waitSeconds() const { return handle_ ? handle_.promise().waitSeconds : 0; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace tvm
