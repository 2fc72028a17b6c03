#include "engine/render/transformed_copy_cache.h"

#include <cmath>

#include "engine/render/span_blitter.h"

namespace stage {

const TransformedCopyCache::Copy* TransformedCopyCache::find(const Texture& source,
                                                             const DrawPlacement& placement, Color3B tint,
                                                             int& shiftX, int& shiftY) {
  const float wholeX = std::floor(placement.toDest.tx), wholeY = std::floor(placement.toDest.ty);
  shiftX = int(wholeX);
  shiftY = int(wholeY);
  const PlacementKey key = PlacementKey::of(source.generation(), placement, placement.toDest.tx - wholeX,
                                            placement.toDest.ty - wholeY, tint);
  if (const Copy* copy = copies_.find(key)) return copy;
  const PixelBox box = placement.destBox.shifted(-shiftX, -shiftY);
  if (size_t(box.width()) * size_t(box.height()) > kMaxCopyPixels) return nullptr;
  const uint64_t now = ++drawCount_;
  auto [sighting, first] = lastSeen_.try_emplace(key, now);
  if (first || now - sighting->second > kRepeatWindow) {
    sighting->second = now;
    if (lastSeen_.size() > kMaxSightings) lastSeen_.clear();
    return nullptr;
  }
  lastSeen_.erase(sighting);

  const QuadSpans spans(placement, placement.destBox);
  if (spans.area().empty()) return nullptr;
  PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width(), box.height(), nullptr, 0));
  if (!image) return nullptr;
  // Resampled with the draw's own transform, so the copy holds exactly the pixels a direct draw computes.
  SpanBlitter::draw(image.get(), SourcePixels::of(source, placement.source), spans, placement.destBox.x0,
                    placement.destBox.y0, SpanOp::Copy, tint, 255);
  const size_t bytes = size_t(box.width()) * box.height() * 4;
  return &copies_.put(key, Copy{std::move(image), box}, bytes);
}

bool TransformedCopyCache::draw(pixman_image_t* dest, const Texture& source, const DrawPlacement& placement,
                                Color3B tint, const PixelBox& clip, uint8_t opacity, pixman_op_t op) {
  int shiftX = 0, shiftY = 0;
  const Copy* copy = find(source, placement, tint, shiftX, shiftY);
  if (!copy) return false;
  const PixelBox box = copy->box.shifted(shiftX, shiftY).intersect(clip);
  if (box.empty()) return true;
  PixmanImage mask = opacityMask(opacity);
  const int srcX = box.x0 - shiftX - copy->box.x0, srcY = box.y0 - shiftY - copy->box.y0;
  pixman_image_composite32(op, copy->image.get(), mask.get(), dest, srcX, srcY, 0, 0, box.x0, box.y0,
                           box.width(), box.height());
  return true;
}

}  // namespace stage
