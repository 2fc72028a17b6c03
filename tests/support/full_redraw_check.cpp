/*
 * Checks partial redrawing against a full one. The director's own frame is rendered first, then
 * the same scene is drawn onto a canvas sized once, at construction, and the two are compared row
 * by row.
 */
#include "tests/support/full_redraw_check.h"

#include <pixman.h>

#include <cstring>

namespace stage::testing {

FullRedrawCheck::FullRedrawCheck(Director& director)
    : director_(director), full_(int(director.windowSize().width), int(director.windowSize().height)) {}

::testing::AssertionResult FullRedrawCheck::framesAgree() {
  const Canvas& shown = director_.renderFrame();
  director_.drawScene(full_);
  pixman_image_t* a = shown.texture()->image();
  pixman_image_t* b = full_.texture()->image();
  const int width = full_.width(), height = full_.height();
  if (shown.width() != width || shown.height() != height)
    return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes, so dividing by 4 gives the step in 32-bit pixels; padding past the
    // width stays out of the comparison.
    const uint32_t* rowA = pixman_image_get_data(a) + size_t(y) * size_t(pixman_image_get_stride(a) / 4);
    const uint32_t* rowB = pixman_image_get_data(b) + size_t(y) * size_t(pixman_image_get_stride(b) / 4);
    if (std::memcmp(rowA, rowB, size_t(width) * 4) == 0) continue;
    for (int x = 0; x < width; ++x) {
      if (rowA[x] == rowB[x]) continue;
      if (differing++ == 0) {
        firstX = x;
        // Rows count from the top but design y from the bottom: at height 768, row 0 is reported
        // as y 767.
        firstY = height - 1 - y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ from a full redraw, the first at design (" << firstX << ", "
         << firstY << ") at t = " << director_.time();
}

}  // namespace stage::testing
