/*
 * Pairs the local duel scene's name with the function that builds it.
 */
#include "duel/DuelScenes.h"

#include "duel/TovinVsMurakScene.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

void DuelScenes::registerAll(SceneRegistry& registry) {
    registry.add(TovinVsMurakScene::kName, &TovinVsMurakScene::build);
}

}  // namespace tvm
