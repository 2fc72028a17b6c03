/*
 * Sizes a new scene once, at construction, from the current engine's director.
 */
#include "engine/scene/scene.h"

#include "engine/platform/engine.h"

namespace stage {

RefPtr<Scene> Scene::create() { return makeRef<Scene>(); }

Scene::Scene() { setContentSize(currentEngine().director().windowSize()); }

}  // namespace stage
