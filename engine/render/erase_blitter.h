#pragma once

#include <cstdint>

#include "engine/render/coverage_mask.h"
#include "engine/render/erase_brush.h"
#include "engine/render/texture.h"

namespace stage {

// Removes colour and alpha from premultiplied pixels in proportion to a coverage mask (the erasing blend).
// The caller marks the target changed.
class EraseBlitter {
 public:
  // Multiplies every pixel of `target` under `mask` (placed at (shiftX, shiftY)) inside `clip` by one
  // minus the mask's value scaled by `opacity`.
  static void erase(Texture& target, const CoverageMask& mask, int shiftX, int shiftY, const PixelBox& clip,
                    uint8_t opacity);
  // The same for a brush sampled on the way over the rows of `spans`, skipping pixels already clear.
  static void erase(Texture& target, const EraseBrush::View& brush, const QuadSpans& spans, uint8_t opacity);
};

}  // namespace stage
