#pragma once

#include <vector>

#include "engine/render/pixel_box.h"

namespace stage {

// The union of boxes of a canvas that changed, as few non-overlapping boxes. Damage scattered into many
// small pieces is rounded out to tiles first, so a frame redraws a handful of boxes, never hundreds.
class DamageRegion {
 public:
  DamageRegion();
  ~DamageRegion();
  DamageRegion(DamageRegion&&) noexcept;
  DamageRegion& operator=(DamageRegion&&) noexcept;

  // Adds a box (empty ones add nothing).
  void add(const PixelBox& box);
  bool empty() const;
  // Non-overlapping boxes covering every box added, each inside `bounds`.
  std::vector<PixelBox> boxes(const PixelBox& bounds) const;

 private:
  std::vector<PixelBox> added_;
};

}  // namespace stage
