#pragma once
// Keeps the running routines of the scene's components and resumes each when its wait is over.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace tvm {

class Component;
class GameObject;

/// Identifies one running routine, for stopping it.
using RoutineId = std::uint64_t;

class RoutineScheduler {
public:
    /// Runs the routine at once until its first wait, then keeps it; returns 0 if it already ended.
    RoutineId start(Component& owner, Routine routine, double now, long frame);
    /// Stops one routine (nothing happens if it has ended).
    void stop(RoutineId id);
    /// Stops every routine of this component.
    void stopAll(const Component& owner);
    /// Stops every routine owned by a component of this object or its descendants.
    void stopAllInTree(const GameObject& root);
    /// Resumes the routines whose WaitSeconds or NextFrame is over (frame step "routines").
    void resumeTimed(double now, long frame);
    /// Resumes the routines waiting for the end of this frame.
    void resumeEndOfFrame(double now, long frame);
    /// Number of routines still running.
    std::size_t count() const;
    /// Whether this routine is still running.
    bool running(RoutineId id) const;
    /// Drops every routine.
    void clear();

private:
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        Routine routine;
        double since = 0;  // frame time at which the current wait began
        long sinceFrame = 0;
        bool dead = false;
    };
    void advance(Entry& e, double now, long frame);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: a routine may start another
    RoutineId nextId_ = 1;
    int depth_ = 0;  // > 0 while resuming; dead entries are swept afterwards
};

}  // namespace tvm
