#include "engine/render/transformed_copy_cache.h"

#include <cmath>

#include "engine/render/span_blitter.h"

namespace stage {
namespace {

// An opaque picture resampled keeps a thin see-through rim where the filter meets its edge.
constexpr int kMaxSeeThroughRim = 3;

// The box of `image` inset by the thinnest rim (up to kMaxSeeThroughRim pixels) inside which every
// pixel is opaque; empty when there is none.
PixelBox opaqueInside(pixman_image_t* image) {
  const int w = pixman_image_get_width(image), h = pixman_image_get_height(image);
  const uint32_t* pixels = pixman_image_get_data(image);
  const ptrdiff_t stride = pixman_image_get_stride(image) / 4;
  for (int rim = 0; rim <= kMaxSeeThroughRim; ++rim) {
    const PixelBox inside{rim, rim, w - rim, h - rim};
    if (inside.empty()) return {};
    bool opaque = true;
    for (int y = inside.y0; y < inside.y1 && opaque; ++y)
      for (int x = inside.x0; x < inside.x1 && opaque; ++x) opaque = pixels[y * stride + x] >> 24 == 255;
    if (opaque) return inside;
  }
  return {};
}

}  // namespace

const TransformedCopyCache::Copy* TransformedCopyCache::find(const Texture& source,
                                                             const DrawPlacement& placement, Color3B tint,
                                                             uint8_t opacity, bool whole, int& shiftX,
                                                             int& shiftY) {
  const bool byPixman = tint == Color3B::white() && placement.toDest.b == 0 && placement.toDest.c == 0;
  // The span blitter resamples a small picture for little more than compositing its copy would cost,
  // and most such draws (particles) never repeat: not even worth looking one up.
  if (!byPixman && size_t(placement.destBox.width()) * size_t(placement.destBox.height()) <= kMaxDirectPixels)
    return nullptr;
  const float wholeX = std::floor(placement.toDest.tx), wholeY = std::floor(placement.toDest.ty);
  shiftX = int(wholeX);
  shiftY = int(wholeY);
  // Keyed by the whole translation: the same picture moved by whole pixels samples at positions rounded
  // apart, so its copy would differ from a direct draw there by a unit here and there.
  const PlacementKey key = PlacementKey::of(source.generation(), placement, placement.toDest.tx,
                                            placement.toDest.ty, tint, opacity);
  if (const Copy* copy = copies_.find(key)) return copy;
  const PixelBox box = placement.destBox.shifted(-shiftX, -shiftY);
  if (!whole || size_t(box.width()) * size_t(box.height()) > kMaxCopyPixels) return nullptr;
  const uint64_t now = ++drawCount_;
  const size_t hash = PlacementKeyHash()(key);
  Sighting& sighting = lastSeen_[hash % kSightings];
  if (sighting.hash != hash || now - sighting.drawNumber > kRepeatWindow) {
    sighting = {hash, now};
    return nullptr;
  }
  sighting = {};

  if (byPixman && opacity != 255) return nullptr;  // pixman fades in one step that a copy cannot repeat
  const QuadSpans spans(placement, placement.destBox);
  if (spans.area().empty()) return nullptr;
  PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width(), box.height(), nullptr, 0));
  if (!image) return nullptr;
  // Resampled the way a direct draw resamples (pixman for untinted scaling without rotation, the span
  // blitter otherwise) with its transform, tint and opacity, so the copy holds exactly the pixels a
  // direct draw blends: the first draw and its repeats give the same frame.
  if (byPixman) {
    PixmanImage view = viewOf(source, placement.source);
    setInverseTransform(view.get(), placement.toDest);
    pixman_image_composite32(PIXMAN_OP_SRC, view.get(), nullptr, image.get(), placement.destBox.x0,
                             placement.destBox.y0, 0, 0, 0, 0, box.width(), box.height());
  } else {
    SpanBlitter::draw(image.get(), SourcePixels::of(source, placement.source), spans, placement.destBox.x0,
                      placement.destBox.y0, SpanOp::Copy, tint, opacity);
  }
  const size_t bytes = size_t(box.width()) * box.height() * 4;
  const PixelBox opaque = opaqueInside(image.get()).shifted(box.x0, box.y0);
  return &copies_.put(key, Copy{std::move(image), box, opaque}, bytes);
}

bool TransformedCopyCache::draw(pixman_image_t* dest, const Texture& source, const DrawPlacement& placement,
                                Color3B tint, const PixelBox& clip, uint8_t opacity, pixman_op_t op) {
  int shiftX = 0, shiftY = 0;
  const PixelBox canvas{0, 0, pixman_image_get_width(dest), pixman_image_get_height(dest)};
  const bool whole = clip == placement.destBox.intersect(canvas);
  const Copy* copy = find(source, placement, tint, opacity, whole, shiftX, shiftY);
  if (!copy) return false;
  const PixelBox box = copy->box.shifted(shiftX, shiftY).intersect(clip);
  if (box.empty()) return true;
  auto composite = [&](pixman_op_t how, const PixelBox& part) {
    if (part.empty()) return;
    const int srcX = part.x0 - shiftX - copy->box.x0, srcY = part.y0 - shiftY - copy->box.y0;
    pixman_image_composite32(how, copy->image.get(), nullptr, dest, srcX, srcY, 0, 0, part.x0, part.y0,
                             part.width(), part.height());
  };
  const PixelBox opaque = copy->opaque.shifted(shiftX, shiftY).intersect(box);
  if (op != PIXMAN_OP_OVER || opaque.empty()) {
    composite(op, box);
    return true;
  }
  // An opaque middle simply replaces what is below; the rim around it blends.
  composite(PIXMAN_OP_SRC, opaque);
  composite(op, {box.x0, box.y0, box.x1, opaque.y0});
  composite(op, {box.x0, opaque.y1, box.x1, box.y1});
  composite(op, {box.x0, opaque.y0, opaque.x0, opaque.y1});
  composite(op, {opaque.x1, opaque.y0, box.x1, opaque.y1});
  return true;
}

}  // namespace stage
