#pragma once

#include <unordered_set>

#include "engine/render/bounded_cache.h"
#include "engine/render/coverage_mask.h"
#include "engine/render/erase_brush.h"
#include "engine/render/placement_key.h"
#include "engine/render/texture.h"

namespace stage {

// Erasing stamps: a brush drawn again and again at the same rotation and scale (a child rubbing) reuses
// one coverage mask per rotation and half-pixel phase. A stamp seen for the first time is sampled as it
// erases, which costs little more than using a mask, so the first rub is as quick as the rest.
class EraseMaskCache {
 public:
  // Erases `source` placed by `placement`, its translation rounded to the nearest phase step, from
  // `target` inside `clip`, scaled by `opacity`.
  void erase(Texture& target, const Texture& source, const DrawPlacement& placement, const PixelBox& clip,
             uint8_t opacity);

 private:
  // Sub-pixel positions per pixel that get their own mask: the placement error stays within
  // half a step.
  static constexpr int kPhaseSteps = 2;
  static constexpr size_t kBudgetBytes = 32u << 20;
  static constexpr size_t kBrushBudgetBytes = 4u << 20;
  static constexpr size_t kMaxSightings = 16384;

  struct BrushKey {
    uint64_t generation;
    PixelBox box;
    bool operator==(const BrushKey&) const = default;
  };
  struct BrushKeyHash {
    size_t operator()(const BrushKey& k) const {
      return std::hash<uint64_t>()(k.generation ^ (uint64_t(uint32_t(k.box.x0)) << 20) ^
                                   (uint64_t(uint32_t(k.box.y0)) << 40));
    }
  };
  // The brush prepared from `box` of `source`'s current pixels.
  const EraseBrush& brushFor(const Texture& source, const PixelBox& box);

  BoundedCache<PlacementKey, CoverageMask, PlacementKeyHash> masks_{kBudgetBytes};
  BoundedCache<BrushKey, EraseBrush, BrushKeyHash> brushes_{kBrushBudgetBytes};
  std::unordered_set<PlacementKey, PlacementKeyHash> seen_;  // stamps drawn once, without a mask yet
};

}  // namespace stage
