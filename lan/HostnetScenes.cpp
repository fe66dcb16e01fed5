/*
 * Hands the registry the scene's name and its builder function; nothing is built here.
 */
#include "lan/HostnetScenes.h"

#include "lan/TvM_HostnetScene.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

void HostnetScenes::registerAll(SceneRegistry& registry) {
    registry.add(TvM_HostnetScene::kName, &TvM_HostnetScene::build);
}

}  // namespace tvm
