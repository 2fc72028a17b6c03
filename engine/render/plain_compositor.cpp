#include "engine/render/plain_compositor.h"

#include "engine/render/pixman_helpers.h"
#include "engine/render/tint_cache.h"

namespace stage {

void PlainCompositor::composite(pixman_image* dest, const Texture& source, const DrawPlacement& placement,
                                const PixelBox& box, uint8_t opacity, BlendMode blend) {
  if (box.empty() || opacity == 0) return;
  PixmanImage src = viewOf(source, placement.source);
  if (!src) return;
  PixmanImage mask = opacityMask(opacity);
  int srcX = box.x0, srcY = box.y0;
  if (placement.integerShift) {
    srcX -= int(placement.toDest.tx);
    srcY -= int(placement.toDest.ty);
  } else {
    setInverseTransform(src.get(), placement.toDest);
  }
  pixman_image_composite32(pixmanOperator(blend), src.get(), mask.get(), dest, srcX, srcY, 0, 0, box.x0,
                           box.y0, box.width(), box.height());
}

void PlainCompositor::drawReference(Texture& target, const Texture& texture, const Rect& region,
                                    const AffineTransform& toCanvas, const DrawStyle& style) {
  if (!target.image() || !texture.image()) return;
  RefPtr<Texture> tinted;
  const Texture* source = &texture;
  if (style.tint != Color3B::white()) {
    tinted = TintCache::makeTinted(texture, style.tint);
    source = tinted.get();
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
