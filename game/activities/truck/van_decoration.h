#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "game/mechanics/item_picker.h"

namespace game {

// Level 5: the child decorates the van with three categories of decorations, picked from a panel of
// thumbnails that scrolls and slides out and back when the category changes.
class VanDecoration : public stage::Layer {
 public:
  static stage::RefPtr<stage::Scene> createScene();
  VanDecoration();

 private:
  ItemPicker picker_;
};

}  // namespace game
