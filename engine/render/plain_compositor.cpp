/*
 * Draws a placed picture through pixman, reaching its pixels by a plain offset or by an inverse
 * transform. The reference path tints into a fresh copy if needed, computes the placement, clips
 * its box to the target and passes both to the compositing step. That step sees only a pixman
 * image, so its caller must touch the target texture afterwards.
 */
#include "engine/render/plain_compositor.h"

#include "engine/render/pixman_helpers.h"

namespace stage {

void PlainCompositor::composite(pixman_image* dest, const Texture& source, const DrawPlacement& placement,
                                const PixelBox& box, uint8_t opacity, BlendMode blend) {
  if (box.empty() || opacity == 0) return;
  PixmanImage src = viewOf(source, placement.source);
  if (!src) return;
  PixmanImage mask = opacityMask(opacity);
  int srcX = box.x0, srcY = box.y0;
  if (placement.integerShift) {
    // Maps the box corner back into the picture: with tx = 5 and box.x0 = 8, reading starts at
    // column 3.
    srcX -= int(placement.toDest.tx);
    srcY -= int(placement.toDest.ty);
  } else {
    // The source origin stays in canvas coordinates here, because pixman maps it through the
    // transform.
    setInverseTransform(src.get(), placement.toDest);
  }
  pixman_image_composite32(pixmanOperator(blend), src.get(), mask.get(), dest, srcX, srcY, 0, 0, box.x0,
                           box.y0, box.width(), box.height());
}

RefPtr<Texture> PlainCompositor::tinted(const Texture& source, Color3B tint) {
  auto copy = makeRef<Texture>(source.width(), source.height());
  if (!copy->image() || !source.image()) return copy;
  const int srcStride = pixman_image_get_stride(source.image()) / 4;
  const int dstStride = pixman_image_get_stride(copy->image()) / 4;
  const auto* src = pixman_image_get_data(source.image());
  auto* dst = pixman_image_get_data(copy->image());
  for (int y = 0; y < source.height(); ++y) {
    const uint32_t* in = src + size_t(y) * srcStride;
    uint32_t* out = dst + size_t(y) * dstStride;
    for (int x = 0; x < source.width(); ++x) {
      const uint32_t p = in[x];
      // Alpha is kept, and scaling can only lower a colour, so premultiplied channels never exceed
      // alpha: 200 under tint 128 gives 100.
      out[x] = (p & 0xff000000u) | (mulUn8((p >> 16) & 0xff, tint.r) << 16) |
               (mulUn8((p >> 8) & 0xff, tint.g) << 8) | mulUn8(p & 0xff, tint.b);
    }
  }
  copy->touch();
  return copy;
}

void PlainCompositor::drawReference(Texture& target, const Texture& texture, const Rect& region,
                                    const AffineTransform& toCanvas, const DrawStyle& style) {
  if (!target.image() || !texture.image()) return;
  // Declared out here so the copy outlives the composite that reads it.
  RefPtr<Texture> tintedCopy;
  const Texture* source = &texture;
  if (style.tint != Color3B::white()) {
    tintedCopy = tinted(texture, style.tint);
    source = tintedCopy.get();
  }
  DrawPlacement placement =
      DrawPlacement::compute(texture.width(), texture.height(), region, toCanvas, target.height());
  if (!placement.drawable) return;
  placement.integerShift = false;
  const PixelBox box = placement.destBox.intersect({0, 0, target.width(), target.height()});
  composite(target.image(), *source, placement, box, style.opacity, style.blend);
  target.touch();
}

}  // namespace stage
