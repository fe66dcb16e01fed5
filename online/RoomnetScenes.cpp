/*
 * Gives two ways to the same scene builder: by name through the registry, or through a C-linkage
 * function.
 */
#include "online/RoomnetScenes.h"

#include "online/TvM_RoomnetScene.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

void RoomnetScenes::registerAll(SceneRegistry& registry) {
    registry.add(TvM_RoomnetScene::kName, &TvM_RoomnetScene::build);
}

}  // namespace tvm

extern "C" void tvm_roomnet_build(tvm::Scene& scene) { tvm::TvM_RoomnetScene::build(scene); }
