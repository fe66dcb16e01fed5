/*
 * Multiplexes one worker's plain sockets and its handed-over work on a single thread, or passes
 * the calls on to asio when the worker does not own its loop. Each pass waits in epoll, gives the
 * socket events to the connections by key, then runs what post() queued, then checks deadlines if
 * due, and last drops the sockets let go meanwhile. Other threads reach the loop through the
 * mutex-guarded queue, the finishing flag and the eventfd; the socket table and the clock belong
 * to the loop's thread.
 */
#include "server/WorkerLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace tvm::rooms {

namespace {

// The key of the loop's own wake-up in its epoll set; connections' keys are their ids, from 1.
constexpr std::uint64_t kWakeKey = ~std::uint64_t{0};
// More ready sockets than this are not lost: the set is level-triggered, so the next wait reports
// the rest.
constexpr int kEventsPerPass = 256;

thread_local const WorkerLoop* runningLoop = nullptr;

// Restores the previous value instead of null, so a loop run from inside another one leaves the
// outer marked as running.
struct RunningHere {
    explicit RunningHere(const WorkerLoop* loop) : before(runningLoop) { runningLoop = loop; }
    RunningHere(const RunningHere&) = delete;
    RunningHere& operator=(const RunningHere&) = delete;
    ~RunningHere() { runningLoop = before; }
    const WorkerLoop* before;
};

// With neither asked for, the mask is 0, yet epoll still reports hang-ups and errors.
std::uint32_t interest(bool read, bool write) {
    return (read ? std::uint32_t{EPOLLIN} : 0u) | (write ? std::uint32_t{EPOLLOUT} : 0u);
}

}  // namespace

WorkerLoop::WorkerLoop(asio::io_context& io, bool own) : io_(io), own_(own), now_(Clock::now()) {
    if (!own_) {
        // Without this guard, io_.run() would return as soon as the context had no work; finish()
        // drops it.
        guard_ = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_.get_executor());
        return;
    }
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        // Kept before the closes below, which may overwrite errno.
        const int err = errno;
        if (epoll_ >= 0) ::close(epoll_);
        if (wake_ >= 0) ::close(wake_);
        throw std::system_error(err, std::generic_category(), "cannot make a worker's epoll set");
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kWakeKey;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
    nextCheck_ = now_ + checkEvery_;
}

WorkerLoop::~WorkerLoop() {
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

void WorkerLoop::post(std::function<void()> fn) {
    if (!own_) {
        asio::post(io_, std::move(fn));
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(postMutex_);
        posted_.push_back(std::move(fn));
        // Only the first post since the queue was last taken writes to the eventfd: of three posts
        // in a row, the first finds woken_ false and wakes the loop, the other two just append.
        wake = !std::exchange(woken_, true);
    }
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
    }
}

bool WorkerLoop::runningHere() const {
    return own_ ? runningLoop == this : io_.get_executor().running_in_this_thread();
}

WorkerLoop::Clock::time_point WorkerLoop::now() const {
    // now_ is written without a lock, so other threads read the clock instead.
    return own_ && runningLoop == this ? now_ : Clock::now();
}

void WorkerLoop::run() {
    if (!own_) {
        io_.run();
        return;
    }
    const RunningHere here(this);
    now_ = Clock::now();
    nextCheck_ = now_ + checkEvery_;
    for (;;) {
        if (finishing_.load()) {
            std::lock_guard lock(postMutex_);
            // Finishing waits for both: a posted function may still add a socket, and a watched
            // socket may still post.
            if (posted_.empty() && sockets_.empty()) break;
        }
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on zero waits. An overdue
        // check gives a negative count, which is raised to 0 because epoll_wait takes -1 as no
        // time limit.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextCheck_ - now_).count();
        pass(static_cast<int>(std::max<long long>(wait, 0)));
    }
}

void WorkerLoop::poll() {
    if (!own_) {
        io_.poll();
        return;
    }
    const RunningHere here(this);
    // Until a pass finds nothing, so that what one pass posts runs too (bounded: a socket that
    // keeps being readable ends it as well).
    for (int i = 0; i < 64 && pass(0) > 0; ++i) {
    }
}

void WorkerLoop::finish() {
    if (!own_) {
        guard_.reset();
        return;
    }
    finishing_.store(true);
    // Wakes a loop blocked in epoll_wait, so that run() looks at the flag now and not at the next
    // deadline check.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
}

int WorkerLoop::pass(int timeoutMs) {
    std::array<epoll_event, kEventsPerPass> events;
    const int n = ::epoll_wait(epoll_, events.data(), kEventsPerPass, timeoutMs);
    now_ = Clock::now();
    bool woken = false;
    for (int i = 0; i < n; ++i) {
        const std::uint64_t key = events[i].data.u64;
        const std::uint32_t what = events[i].events;
        if (key == kWakeKey) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
            woken = true;
            continue;
        }
        auto it = sockets_.find(key);
        if (it == sockets_.end()) continue;  // let go earlier in this pass
        Socket* socket = it->second.get();
        if ((what & EPOLLOUT) != 0) {
            socket->writable();
            // writable() may have ended the connection and unwatched it; then the same event's
            // readable part must not be delivered.
            if (!sockets_.contains(key)) continue;
        }
        // Hang-ups and errors go to readable() even when reading is not being watched.
        if ((what & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) socket->readable(what);
    }
    if (woken) runPosted();
    if (now_ >= nextCheck_) checkIfDue();
    // Sockets are released here, after the last callback, since one may have unwatched itself
    // while its own method was still running.
    unwatched_.clear();
    return n;
}

void WorkerLoop::runPosted() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
        // Cleared under the same lock as the swap: a later post sees false and wakes the loop
        // again. The functions run unlocked, so they may post, and what they post waits for the
        // next pass.
        woken_ = false;
    }
    for (auto& fn : posted) fn();
}

void WorkerLoop::checkIfDue() {
    // Counted from now, not from the missed time: with a 250 ms period, a check due at 250 but
    // made at 900 is next due at 1150.
    nextCheck_ = now_ + checkEvery_;
    // Iterates over a copy, because a deadline check may unwatch sockets and so change the table.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Socket>>> all(sockets_.begin(), sockets_.end());
    for (const auto& [key, socket] : all) {
        if (sockets_.contains(key)) socket->checkDeadlines(now_);
    }
}

bool WorkerLoop::watch(int fd, std::uint64_t key, std::shared_ptr<Socket> socket) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = key;
    if (fd < 0 || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) return false;
    // Entered only once epoll has accepted the descriptor, so a refusal leaves the table as it
    // was.
    sockets_[key] = std::move(socket);
    return true;
}

void WorkerLoop::change(int fd, std::uint64_t key, bool read, bool write) {
    epoll_event ev{};
    ev.events = interest(read, write);
    // The modification replaces the whole entry, so the key has to be given again.
    ev.data.u64 = key;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &ev);
}

void WorkerLoop::unwatch(int fd, std::uint64_t key) {
    auto it = sockets_.find(key);
    // An unknown key does nothing, so a second call for the same socket is harmless.
    if (it == sockets_.end()) return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    unwatched_.push_back(std::move(it->second));
    sockets_.erase(it);
}

}  // namespace tvm::rooms
