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

// Whether a direct draw of this kind goes through pixman (untinted scaling without rotation) rather
// than the span blitter: a copy resamples the same way.
bool resampledByPixman(const DrawPlacement& placement, Color3B tint) {
  return tint == Color3B::white() && placement.toDest.b == 0 && placement.toDest.c == 0;
}

}  // namespace

TransformedCopyCache::Copy* TransformedCopyCache::find(const Texture& source, const DrawPlacement& placement,
                                                       Color3B tint, uint8_t opacity, bool whole, int& shiftX,
                                                       int& shiftY) {
  const bool byPixman = resampledByPixman(placement, tint);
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
  if (Copy* copy = copies_.find(key)) return copy;
  const PixelBox box = placement.destBox.shifted(-shiftX, -shiftY);
  if (size_t(box.width()) * size_t(box.height()) > kMaxCopyPixels) return nullptr;
  if (byPixman && opacity != 255) return nullptr;  // pixman fades in one step that a copy cannot repeat
  const uint64_t now = ++drawCount_;
  const size_t hash = PlacementKeyHash()(key);
  Sighting& sighting = lastSeen_[hash % kSightings];
  const bool repeated = sighting.hash == hash && now - sighting.drawNumber <= kRepeatWindow &&
                        ((whole && sighting.whole) || sighting.frame != frame_);
  if (!repeated) {
    if (sighting.hash != hash || now - sighting.drawNumber > kRepeatWindow)
      sighting = {hash, now, frame_, whole};
    return nullptr;
  }
  sighting = {};
  if (QuadSpans(placement, placement.destBox).area().empty()) return nullptr;
  // Pixman's zeroed pages are only touched as the pieces are made.
  PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width(), box.height(), nullptr, 0));
  if (!image) return nullptr;
  const size_t bytes = size_t(box.width()) * box.height() * 4;
  return &copies_.put(key, Copy{std::move(image), box, {}, {}, false}, bytes);
}

void TransformedCopyCache::complete(Copy& copy, const Texture& source, const DrawPlacement& placement,
                                    Color3B tint, uint8_t opacity, const PixelBox& want,
                                    const PixelBox& visible) {
  if (copy.complete || want.empty()) return;
  const int w = pixman_image_get_width(copy.image.get()), h = pixman_image_get_height(copy.image.get());
  PixelRegion missing;
  pixman_region32_init_rect(missing.get(), want.x0, want.y0, unsigned(want.width()), unsigned(want.height()));
  if (!pixman_region32_not_empty(copy.resampled.get())) {
    // What lies off the canvas is never asked for; made with the first piece, it lets the copy
    // complete and find its opaque middle.
    PixelRegion offCanvas, shown;
    pixman_region32_init_rect(offCanvas.get(), 0, 0, unsigned(w), unsigned(h));
    pixman_region32_init_rect(shown.get(), visible.x0, visible.y0, unsigned(visible.width()),
                              unsigned(visible.height()));
    pixman_region32_subtract(offCanvas.get(), offCanvas.get(), shown.get());
    pixman_region32_union(missing.get(), missing.get(), offCanvas.get());
  }
  pixman_region32_subtract(missing.get(), missing.get(), copy.resampled.get());
  int count = 0;
  const pixman_box32_t* parts = pixman_region32_rectangles(missing.get(), &count);
  if (count == 0) return;
  // Resampled the way a direct draw resamples (pixman for untinted scaling without rotation, the span
  // blitter otherwise) with its transform, tint and opacity, so the copy holds exactly the pixels a
  // direct draw blends: the first draw and its repeats give the same frame. Each pixel's sample depends
  // on its place alone, so a copy made in pieces holds the same pixels as one made whole.
  const PixelBox& at = placement.destBox;
  const bool byPixman = resampledByPixman(placement, tint);
  PixmanImage view;
  if (byPixman) {
    view = viewOf(source, placement.source);
    setInverseTransform(view.get(), placement.toDest);
  }
  for (int i = 0; i < count; ++i) {
    const PixelBox part{parts[i].x1, parts[i].y1, parts[i].x2, parts[i].y2};
    if (byPixman) {
      pixman_image_composite32(PIXMAN_OP_SRC, view.get(), nullptr, copy.image.get(), at.x0 + part.x0,
                               at.y0 + part.y0, 0, 0, part.x0, part.y0, part.width(), part.height());
    } else {
      SpanBlitter::draw(copy.image.get(), SourcePixels::of(source, placement.source),
                        QuadSpans(placement, part.shifted(at.x0, at.y0)), at.x0, at.y0, SpanOp::Copy, tint,
                        opacity);
    }
  }
  pixman_region32_union(copy.resampled.get(), copy.resampled.get(), missing.get());
  pixman_box32_t all{0, 0, w, h};
  if (pixman_region32_contains_rectangle(copy.resampled.get(), &all) == PIXMAN_REGION_IN) {
    copy.complete = true;
    copy.opaque = opaqueInside(copy.image.get()).shifted(copy.box.x0, copy.box.y0);
    pixman_region32_fini(copy.resampled.get());
    pixman_region32_init(copy.resampled.get());
  }
}

bool TransformedCopyCache::draw(pixman_image_t* dest, const Texture& source, const DrawPlacement& placement,
                                Color3B tint, const PixelBox& clip, uint8_t opacity, pixman_op_t op) {
  int shiftX = 0, shiftY = 0;
  const PixelBox canvas{0, 0, pixman_image_get_width(dest), pixman_image_get_height(dest)};
  const bool whole = clip == placement.destBox.intersect(canvas);
  Copy* copy = find(source, placement, tint, opacity, whole, shiftX, shiftY);
  if (!copy) return false;
  const PixelBox box = copy->box.shifted(shiftX, shiftY).intersect(clip);
  if (box.empty()) return true;
  const int toImageX = -placement.destBox.x0, toImageY = -placement.destBox.y0;
  complete(*copy, source, placement, tint, opacity, box.shifted(toImageX, toImageY),
           placement.destBox.intersect(canvas).shifted(toImageX, toImageY));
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
