#pragma once

#include "engine/base/affine_transform.h"
#include "engine/base/rect.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_placement.h"
#include "engine/render/texture.h"

union pixman_image;

namespace stage {

// Draws with one pixman composite per draw over its destination box: the canvas's general path, and the
// plain reference its faster paths are measured and checked against.
class PlainCompositor {
 public:
  // Composites `source`'s placed pixels into `dest` inside `box` (already clipped), filtered bilinearly
  // unless the placement is a whole-pixel shift.
  static void composite(pixman_image* dest, const Texture& source, const DrawPlacement& placement,
                        const PixelBox& box, uint8_t opacity, BlendMode blend);
  // A new copy of `source` with its colour channels multiplied by `tint`.
  static RefPtr<Texture> tinted(const Texture& source, Color3B tint);
  // Draws as Canvas::drawTextureRegion does, with nothing cached and always through a transform
  // (tinting through a fresh copy).
  static void drawReference(Texture& target, const Texture& texture, const Rect& region,
                            const AffineTransform& toCanvas, const DrawStyle& style);
};

}  // namespace stage
