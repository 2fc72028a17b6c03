#pragma once

#include <unordered_set>

#include "engine/render/bounded_cache.h"
#include "engine/render/coverage_mask.h"
#include "engine/render/erase_brush.h"
#include "engine/render/picture_key.h"
#include "engine/render/placement_key.h"
#include "engine/render/texture.h"

namespace stage {

// Erasing stamps: a brush drawn again and again at the same rotation and scale (a child rubbing) reuses
// one coverage mask per rotation and half-pixel phase. A stamp seen for the first time is sampled as it
// erases, which costs little more than using a mask, so the first rub is as quick as the rest. A round
// brush needs no mask per rotation: one per scale and third-pixel phase of its centre serves every
// turn, made at once.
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
  static constexpr int kRoundPhaseSteps = 3;
  static constexpr size_t kBudgetBytes = 32u << 20;
  static constexpr size_t kRoundBudgetBytes = 4u << 20;
  static constexpr size_t kBrushBudgetBytes = 4u << 20;
  static constexpr size_t kMaxSightings = 16384;

  // The brush prepared from `box` of `source`'s current pixels.
  const EraseBrush& brushFor(const Texture& source, const PixelBox& box);
  // Erases with a round `brush` of picture generation `generation`.
  void eraseRound(Texture& target, const EraseBrush& brush, uint64_t generation,
                  const DrawPlacement& placement, const PixelBox& clip, uint8_t opacity);

  BoundedCache<PlacementKey, CoverageMask, PlacementKeyHash> masks_{kBudgetBytes};
  // Keyed by the ellipse the brush lands on in place of the linear part.
  BoundedCache<PlacementKey, CoverageMask, PlacementKeyHash> roundMasks_{kRoundBudgetBytes};
  BoundedCache<PictureKey, EraseBrush, PictureKeyHash> brushes_{kBrushBudgetBytes};
  std::unordered_set<PlacementKey, PlacementKeyHash> seen_;  // stamps drawn once, without a mask yet
};

}  // namespace stage
