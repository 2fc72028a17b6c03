#pragma once

#include <string>

#include "engine/base/vec2.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/mechanics/item_picker.h"

namespace game {

// One layer of the girl's made-up face: a fixed picture (category 0) or the stored make-up of a category.
struct FaceLayer {
  int category;
  const char* picture;
  stage::Vec2 position;
};

// The made-up face from the bottom layer up, as the make-up shows it; the dress-up shows it too.
inline constexpr FaceLayer kFaceLayers[] = {
    {0, "MVCharWhite.png", {746, 366}}, {1, nullptr, {743, 366}}, {0, "MVChar.png", {753, 274}},
    {5, nullptr, {742, 405}},           {2, nullptr, {744, 267}}, {3, nullptr, {747, 376}},
    {4, nullptr, {746, 238}},           {6, nullptr, {747, 288}},
};

// The make-up picture of a category as the child last chose it (a missing picture shows nothing).
std::string storedMakeup(int category);

// Level 2: six categories of make-up chosen from a panel and shown on the girl's face.
class MakeUp : public stage::Layer {
 public:
  static stage::RefPtr<stage::Scene> createScene();
  MakeUp();

 private:
  void createBody();
  // Categories 1 and 4 play a little animation and show the item a moment later.
  bool presentAnimated(int category, int item);
  bool animating() const;

  ItemPicker picker_;
  stage::Sprite* animations_[2] = {};
};

}  // namespace game
