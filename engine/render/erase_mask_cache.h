#pragma once

#include <vector>

#include "engine/render/bounded_cache.h"
#include "engine/render/placement_key.h"
#include "engine/render/texture.h"

namespace stage {

// A picture's coverage (its alpha, resampled through a transform) as 8-bit values. Only the covered
// span of each row is stored, so empty corners cost neither memory nor time.
struct CoverageMask {
  struct Row {
    int begin = 0, end = 0;            // columns [begin, end) hold every non-zero value of the row
    int solidBegin = 0, solidEnd = 0;  // its longest run of full coverage, inside [begin, end)
    size_t offset = 0;                 // where column `begin` is stored in `alpha`
  };
  PixelBox box;  // where the mask lands, relative to the draw's whole-pixel shift
  std::vector<Row> rows;
  std::vector<uint8_t> alpha;
};

// Coverage masks of erasing stamps: a brush drawn again and again at the same rotation and scale (a
// child rubbing) reuses one mask per whole-degree rotation, placed at whole pixels.
class EraseMaskCache {
 public:
  // The mask for `source` placed by `placement` with its translation rounded to whole pixels, which
  // are returned in (shiftX, shiftY).
  const CoverageMask& maskFor(const Texture& source, const DrawPlacement& placement, int& shiftX,
                              int& shiftY);

 private:
  // Sub-pixel positions per pixel that get their own mask: the placement error stays within
  // half a step.
  static constexpr int kPhaseSteps = 2;
  static constexpr size_t kBudgetBytes = 32u << 20;
  BoundedCache<PlacementKey, CoverageMask, PlacementKeyHash> masks_{kBudgetBytes};
};

// Removes colour and alpha from premultiplied pixels in proportion to a coverage mask (the erasing blend).
class EraseBlitter {
 public:
  // Multiplies every pixel of `target` under `mask` (placed at (shiftX, shiftY)) inside `clip` by one
  // minus the mask's value scaled by `opacity`.
  static void erase(Texture& target, const CoverageMask& mask, int shiftX, int shiftY, const PixelBox& clip,
                    uint8_t opacity);
};

}  // namespace stage
