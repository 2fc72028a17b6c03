#pragma once

#include "engine/base/vec2.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/mechanics/item_picker.h"

namespace game {

// Level 3: the girl, wearing the make-up of level 2, is dressed from a wardrobe in six categories; the
// clothes on the rail show in two pages.
class GirlDressup : public stage::Layer {
 public:
  static stage::RefPtr<stage::Scene> createScene();
  GirlDressup();

 private:
  void createWardrobe();
  void createBody();
  // The girl's head: the made-up face, shrunk, at the top of the body.
  void createHead(stage::Node* body);
  // The wardrobe shows a category: the rail and two pages for the clothes, the shelves for the rest.
  void setButtons(int category);
  void showPage(int page);
  void touchBegan(stage::Vec2 point);
  // A dress excludes a skirt and top, which go together.
  void applyExclusivity(int category);

  ItemPicker picker_;
  stage::Sprite* shelves_ = nullptr;
  stage::Sprite* rail_ = nullptr;
  stage::Sprite* arrows_[2] = {};
};

}  // namespace game
