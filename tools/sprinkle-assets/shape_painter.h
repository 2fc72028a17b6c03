#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "tools/sprinkle-assets/asset_manifest.h"

namespace assets {

// Paints placeholder shapes: a fill in the given colour with a darker, anti-aliased border.
class ShapePainter {
 public:
  // A new picture of the given size showing the shape; `seed` places the scattered stars.
  static stage::RefPtr<stage::Texture> paint(Shape shape, int width, int height, stage::Color4B colour,
                                             uint32_t seed);
  // The part of the picture (units from its bottom-left corner) where its name reads best; empty when
  // the shape takes no name (a brush stamp, whose pixels are its purpose).
  static stage::Rect labelArea(Shape shape, int width, int height);
};

}  // namespace assets
