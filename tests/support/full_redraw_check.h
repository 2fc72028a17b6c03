#pragma once

#include <gtest/gtest.h>

#include "engine/platform/director.h"
#include "engine/render/canvas.h"

namespace stage::testing {

// Draws each frame two ways: as the director shows it (only what changed since the frame before) and in
// full on a canvas of its own, and compares every pixel.
class FullRedrawCheck {
 public:
  explicit FullRedrawCheck(Director& director);

  // Success when the director's frame equals a full redraw; else where and how much they differ.
  ::testing::AssertionResult framesAgree();

 private:
  Director& director_;
  Canvas full_;
};

}  // namespace stage::testing
