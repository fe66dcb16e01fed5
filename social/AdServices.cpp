#include "social/AdServices.h"

#include "platform/ads/GameServices.h"
#include "platform/ads/NoAdProvider.h"
#include "platform/core/Configuration.h"
#include "platform/core/Engine.h"

namespace tvm {

AdProvider& AdServices::provider(Engine& engine) {
    // Created on the first call and kept until exit, so the returned reference stays valid.
    static NoAdProvider none;
    AdProvider* p = engine.service<AdProvider>();
    return p ? *p : none;
}

const Configuration& AdServices::configuration(Engine& engine) {
    static const Configuration empty;
    const Configuration* c = engine.service<Configuration>();
    return c ? *c : empty;
}

void AdServices::startVideoService(Engine& engine, const std::string& gameId, bool testMode) {
    provider(engine).initializeVideo(gameId, testMode);
    GameServices::activate(true);
}

void AdServices::showVideoIfReady(Engine& engine) {
    AdProvider& p = provider(engine);
    if (p.isVideoReady()) p.showVideo();
}

}  // namespace tvm
