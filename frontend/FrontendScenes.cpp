/*
 * Adds the front page's build function to the registry under its scene name.
 */
#include "frontend/FrontendScenes.h"

#include "frontend/FrontPageScene.h"
#include "platform/core/SceneRegistry.h"

namespace tvm {

void FrontendScenes::registerAll(SceneRegistry& registry) { registry.add("FrontPage", FrontPageScene::build); }

}  // namespace tvm
