/*
 * Passes one scene registry in turn to the registerAll of the frontend, duel, hostnet, roomnet and
 * archery groups, so that one call covers them all.
 */
#include "app/SceneCatalog.h"

#include "archery/ArcheryScenes.h"
#include "duel/DuelScenes.h"
#include "frontend/FrontendScenes.h"
#include "lan/HostnetScenes.h"
#include "online/RoomnetScenes.h"

namespace tvm {

void SceneCatalog::registerAll(SceneRegistry& registry) {
    FrontendScenes::registerAll(registry);
    DuelScenes::registerAll(registry);
    HostnetScenes::registerAll(registry);
    RoomnetScenes::registerAll(registry);
    ArcheryScenes::registerAll(registry);
}

}  // namespace tvm
