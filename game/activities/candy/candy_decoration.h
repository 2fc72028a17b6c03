#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/mechanics/item_picker.h"

namespace game {

// Level 7: the child decorates a candy on a stick with five categories of decorations; category 3 is
// the stand, whose front part shows above the rest of the candy.
class CandyDecoration : public stage::Layer {
 public:
  static stage::RefPtr<stage::Scene> createScene();
  CandyDecoration();

 private:
  void createBody();

  ItemPicker picker_;
  stage::Sprite* standFront_ = nullptr;
};

}  // namespace game
