#include "engine/scene/layer.h"

#include "engine/platform/engine.h"

namespace stage {

RefPtr<Layer> Layer::create() { return makeRef<Layer>(); }

Layer::Layer() {
  setContentSize(currentEngine().director().windowSize());
  // Scale and rotate about the centre while the position keeps naming the bottom-left corner.
  setAnchorPoint({0.5f, 0.5f});
  setIgnoreAnchorPointForPosition(true);
}

}  // namespace stage
