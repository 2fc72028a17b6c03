#pragma once

#include "engine/base/affine_transform.h"
#include "engine/base/rect.h"
#include "engine/render/pixel_box.h"

namespace stage {

// Where a draw's source pixels land on a canvas, in image pixel space (rows from the top) on both sides.
struct DrawPlacement {
  PixelBox source;            // the picture's pixels that are drawn (a region, or all of it)
  AffineTransform toDest;     // source-box pixel space (origin at the box's top-left) -> canvas pixels
  bool integerShift = false;  // toDest is a whole-pixel translation: no filtering needed
  PixelBox destBox;           // every canvas pixel the draw can touch, before clipping
  bool drawable = false;      // false for empty regions and degenerate or non-finite transforms

  // Places `region` (picture units, origin bottom-left) of a picture of the given pixel size, where
  // `toCanvas` maps picture units to the design units of a canvas `canvasHeight` pixels high. Only the
  // picture's pixels inside `content` (rows from the top; the rest transparent) are placed.
  static DrawPlacement compute(int textureWidth, int textureHeight, const Rect& region,
                               const AffineTransform& toCanvas, int canvasHeight,
                               const PixelBox& content = {0, 0, 1 << 30, 1 << 30});
  // The same draw with its translation (in canvas pixels) replaced.
  DrawPlacement withTranslation(float tx, float ty) const;
};

// The whole pixels covered by a design-unit box on a canvas `canvasHeight` pixels high (a pixel
// belongs to the box when its centre does).
PixelBox pixelBoxOf(const Rect& box, int canvasHeight);

}  // namespace stage
