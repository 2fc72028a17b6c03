/*
 * Multiplies a picture's colour channels by a tint, pixel by pixel, and keeps the results in a
 * byte-budgeted cache, so asking again for a kept copy costs one lookup.
 */
#include "engine/render/tint_cache.h"

#include "engine/render/pixman_helpers.h"

namespace stage {

RefPtr<Texture> TintCache::makeTinted(const Texture& source, Color3B tint) {
  auto copy = makeRef<Texture>(source.width(), source.height());
  if (!copy->image() || !source.image()) return copy;
  // Pixman gives strides in bytes; a quarter of that steps in 32-bit pixels. Each image has its
  // own, as row padding may differ.
  const int srcStride = pixman_image_get_stride(source.image()) / 4;
  const int dstStride = pixman_image_get_stride(copy->image()) / 4;
  const auto* src = pixman_image_get_data(source.image());
  auto* dst = pixman_image_get_data(copy->image());
  for (int y = 0; y < source.height(); ++y) {
    const uint32_t* in = src + size_t(y) * srcStride;
    uint32_t* out = dst + size_t(y) * dstStride;
    for (int x = 0; x < source.width(); ++x) {
      const uint32_t p = in[x];
      out[x] = (p & 0xff000000u) | (mulUn8((p >> 16) & 0xff, tint.r) << 16) |
               (mulUn8((p >> 8) & 0xff, tint.g) << 8) | mulUn8(p & 0xff, tint.b);
    }
  }
  return copy;
}

const RefPtr<Texture>& TintCache::tinted(const Texture& source, Color3B tint) {
  // The tint packs red highest: (255, 128, 0) becomes 0xff8000.
  const Key key{source.generation(), uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b};
  if (auto* found = copies_.find(key)) return *found;
  return copies_.put(key, makeTinted(source, tint), size_t(source.width()) * source.height() * 4);
}

}  // namespace stage
