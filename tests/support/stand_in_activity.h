#pragma once

#include <cstdint>

#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/app/common_class.h"

namespace game {

// An activity reduced to what the overlay needs, for the overlay's own tests: the level's number, the
// overlay, three spots that show the hint in modes 0, 1 and 2, and a spot that completes the activity.
class StandInActivity : public stage::Layer {
 public:
  // A new scene holding the stand-in for level 1 to 8; another number gets the first level's overlay place.
  static stage::RefPtr<stage::Scene> createScene(int32_t level);
  explicit StandInActivity(int32_t level);

 private:
  bool touchBegan(const stage::Touch& touch);

  stage::Sprite* hintSpots_[3] = {};
  stage::Sprite* doneSpot_ = nullptr;
  CommonClass* overlay_ = nullptr;
};

}  // namespace game
