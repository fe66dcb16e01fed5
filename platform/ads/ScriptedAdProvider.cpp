/*
 * Stands in for the advertising services in tests by recording requests and leaving the answers to
 * the test. live_ follows advertisements through adCreated and adDestroyed, and newest, loadAll
 * and failAll work from it.
 */
#include "platform/ads/ScriptedAdProvider.h"

#include <algorithm>

namespace tvm {

void ScriptedAdProvider::initialize(std::function<void()> onComplete) {
    ++initializeCount;
    if (onComplete) onComplete();
}

void ScriptedAdProvider::initializeVideo(const std::string& gameId, bool testMode) {
    ++videoInitializeCount;
    videoGameId = gameId;
    videoTestMode = testMode;
}

void ScriptedAdProvider::showVideo() {
    if (!videoReady_) return;
    ++videoShowCount;
    // One show uses the video up; setVideoReady must be called again before another show counts.
    videoReady_ = false;
}

Advertisement* ScriptedAdProvider::newest(Advertisement::Kind kind) const {
    for (auto it = live_.rbegin(); it != live_.rend(); ++it)
        if ((*it)->kind() == kind) return *it;
    return nullptr;
}

// The search in live_ comes before state(), which must not be read through a pointer to a
// destroyed advertisement. Advertisements created by a handler are not in the copy and wait for
// the next call.
void ScriptedAdProvider::loadAll() {
    // Handlers may create or destroy advertisements: work on a copy and re-check each.
    for (Advertisement* ad : std::vector<Advertisement*>(live_))
        if (std::find(live_.begin(), live_.end(), ad) != live_.end() && ad->state() == Advertisement::State::Loading)
            ad->deliverLoaded();
}

void ScriptedAdProvider::failAll(const std::string& message) {
    for (Advertisement* ad : std::vector<Advertisement*>(live_))
        if (std::find(live_.begin(), live_.end(), ad) != live_.end() && ad->state() == Advertisement::State::Loading)
            ad->deliverFailedToLoad(message);
}

void ScriptedAdProvider::adDestroyed(Advertisement& ad) { std::erase(live_, &ad); }

}  // namespace tvm
