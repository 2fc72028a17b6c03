#pragma once

#include <string>

#include "engine/base/vec2.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/mechanics/item_picker.h"

namespace game {

// The layers of the girl's made-up face: the white base under everything, the skin, and the make-up of
// each category.
enum class FacePart { Base, Skin, Makeup };
struct FaceLayer {
  FacePart part;
  int category;  // of the make-up
  stage::Vec2 position;
};

// The made-up face from the bottom layer up, as the make-up shows it; the dress-up shows it too.
inline constexpr FaceLayer kFaceLayers[] = {
    {FacePart::Base, 0, {746, 366}},   {FacePart::Makeup, 1, {743, 366}}, {FacePart::Skin, 0, {753, 274}},
    {FacePart::Makeup, 5, {742, 405}}, {FacePart::Makeup, 2, {744, 267}}, {FacePart::Makeup, 3, {747, 376}},
    {FacePart::Makeup, 4, {746, 238}}, {FacePart::Makeup, 6, {747, 288}},
};
inline constexpr const char* kFaceBase = "MVCharWhite.png";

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
