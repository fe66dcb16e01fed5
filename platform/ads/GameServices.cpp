/*
 * Counts activations in one file-local total that both static functions share and nothing resets.
 */
#include "platform/ads/GameServices.h"

#include "platform/core/Log.h"

namespace tvm {
namespace {
int count = 0;
}

void GameServices::activate(bool debugLog) {
    ++count;
    if (debugLog) Log::debug("Game services platform activated");
}

int GameServices::activations() { return count; }

}  // namespace tvm
