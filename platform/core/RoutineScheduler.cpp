/*
 * Runs coroutines step by step between frames. start() and the two resume passes go through
 * advance(), which runs one routine to its next wait and notes when that wait began. An entry that
 * ends, fails or is stopped is only marked dead; sweep() frees it later, so indices and references
 * hold while a running routine starts or stops others.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tvm {
namespace {

// Frame times are summed in double; six frames of 1/60 s must count as 0.1 s.
constexpr double kTimeEpsilon = 1e-9;

bool isInTree(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

void RoutineScheduler::advance(Entry& e, double now, long frame) {
    ++depth_;
    try {
        if (!e.routine.resume()) e.dead = true;
    } catch (const std::exception& ex) {
        Log::error(std::string("A routine of ") + std::string(e.owner->className()) + " on \"" +
                   e.owner->gameObject().name() + "\" failed: " + ex.what());
        e.dead = true;
    }
    --depth_;
    // The next wait counts from this resume, not from when the last one fell due: a wait due at
    // 1.10 but resumed at 1.12 makes a following 0.5 s wait end at 1.62.
    e.since = now;
    e.sinceFrame = frame;
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, double now, long frame) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    advance(e, now, frame);
    // Read before sweep(), which frees e if it is dead. Ids begin at 1, so 0 can stand for
    // "already ended".
    RoutineId id = e.dead ? 0 : e.id;
    if (depth_ == 0) sweep();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->dead = true;
    // Above depth 0 the stopped routine may be the one now running, and destroying a coroutine
    // that is not suspended is undefined behaviour.
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) e->dead = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAllInTree(const GameObject& root) {
    // Dead is tested first, so the owner of an entry already stopped is not followed.
    for (auto& e : entries_)
        if (!e->dead && isInTree(e->owner->gameObject(), root)) e->dead = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::resumeTimed(double now, long frame) {
    // Routines started while resuming wait for a later frame: take the count first.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        // Holds even a zero wait to a later frame: WaitSeconds{0} begun in frame 7 is skipped in 7
        // and due in 8.
        if (e.dead || frame <= e.sinceFrame) continue;
        if (!e.owner->gameObject().activeInHierarchy()) {
            // An owner found hidden ends its routine for good; showing it again does not bring the
            // routine back.
            e.dead = true;
            continue;
        }
        const auto kind = e.routine.waitKind();
        const bool due = kind == Routine::WaitKind::NextFrame || kind == Routine::WaitKind::None ||
                         (kind == Routine::WaitKind::Seconds && now - e.since + kTimeEpsilon >= e.routine.waitSeconds());
        if (due) advance(e, now, frame);
    }
    sweep();
}

// Unlike resumeTimed() this has no frame test, so a routine that reaches WaitEndOfFrame in a
// frame's timed pass goes on in that same frame.
void RoutineScheduler::resumeEndOfFrame(double now, long frame) {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.routine.waitKind() != Routine::WaitKind::EndOfFrame) continue;
        if (!e.owner->gameObject().activeInHierarchy()) {
            e.dead = true;
            continue;
        }
        advance(e, now, frame);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

std::size_t RoutineScheduler::count() const {
    return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; }));
}

bool RoutineScheduler::running(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](auto& e) { return e->id == id && !e->dead; });
}

void RoutineScheduler::clear() {
    // A routine is on the stack, so its entry must outlive this call; a later sweep() frees it.
    if (depth_ > 0) {
        for (auto& e : entries_) e->dead = true;
        return;
    }
    entries_.clear();
}

}  // namespace tvm
