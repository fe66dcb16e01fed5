#include "app/SceneCatalog.h"

#include "frontend/FrontendScenes.h"

namespace tvm {

void SceneCatalog::registerAll(SceneRegistry& registry) { FrontendScenes::registerAll(registry); }

}  // namespace tvm
