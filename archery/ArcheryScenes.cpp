/*
 * Hands the registry the scene's name and build function without building anything itself.
 */
#include "archery/ArcheryScenes.h"

#include "archery/ArcheryScene.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

void ArcheryScenes::registerAll(SceneRegistry& registry) { registry.add(ArcheryScene::kName, &ArcheryScene::build); }

}  // namespace tvm
