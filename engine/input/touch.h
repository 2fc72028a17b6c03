#pragma once

#include "engine/base/vec2.h"

namespace stage {

// One finger on the screen, in design units of the window (origin bottom-left).
struct Touch {
  int id = 0;
  Vec2 location;
  // Where the previous event of this finger was (the start point for began).
  Vec2 previousLocation;
  Vec2 startLocation;
};

}  // namespace stage
