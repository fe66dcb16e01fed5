/*
 * Runs a coroutine to its next wait and hands an exception it stored on to the caller.
 */
#include "platform/core/Routine.h"

namespace tvm {

bool Routine::resume() {
    if (done()) return false;
    // Cleared first, so a routine that ends leaves no old wait behind.
    handle_.promise().waitKind = WaitKind::None;
    handle_.resume();
    if (auto error = handle_.promise().error) {
        handle_.promise().error = nullptr;
        std::rethrow_exception(error);
    }
    return !handle_.done();
}

}  // namespace tvm
