#pragma once

#include "engine/render/bounded_cache.h"
#include "engine/render/coverage_mask.h"
#include "engine/render/placement_key.h"
#include "engine/render/texture.h"

namespace stage {

// Coverage masks of erasing stamps: a brush drawn again and again at the same rotation and scale (a
// child rubbing) reuses one mask per whole-degree rotation and half-pixel phase.
class EraseMaskCache {
 public:
  // The mask for `source` placed by `placement` with its translation rounded to the nearest phase step;
  // the mask lands shifted by the whole pixels returned in (shiftX, shiftY).
  const CoverageMask& maskFor(const Texture& source, const DrawPlacement& placement, int& shiftX,
                              int& shiftY);

 private:
  // Sub-pixel positions per pixel that get their own mask: the placement error stays within
  // half a step.
  static constexpr int kPhaseSteps = 2;
  static constexpr size_t kBudgetBytes = 32u << 20;
  BoundedCache<PlacementKey, CoverageMask, PlacementKeyHash> masks_{kBudgetBytes};
};

}  // namespace stage
