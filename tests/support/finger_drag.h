#pragma once

#include "engine/base/vec2.h"

namespace game::testing {

// Down at `from`, `steps` evenly spaced moves ending at `to` with a frame before each, then up; for
// anything with one finger (down, move, up) and frames.
template <class Finger>
void dragFinger(Finger& finger, stage::Vec2 from, stage::Vec2 to, int steps) {
  finger.down(from);
  for (int i = 1; i <= steps; ++i) {
    finger.frames(1);
    finger.move(from + (to - from) * (float(i) / float(steps)));
  }
  finger.frames(1);
  finger.up(to);
}

}  // namespace game::testing
