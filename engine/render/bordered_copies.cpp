#include "engine/render/bordered_copies.h"

#include <cstring>

namespace stage {

SourcePixels BorderedCopies::find(const Texture& texture, const PixelBox& box) {
  if (!texture.image() || box.empty() || box.width() * box.height() > kMaxPixels || box.width() > kMaxSide ||
      box.height() > kMaxSide) {
    return {};
  }
  const PictureKey key{texture.generation(), box};
  if (last_.pixels && key == lastKey_) return last_;
  const ptrdiff_t stride = box.width() + 2;
  auto remembered = [&](const std::vector<uint32_t>& pixels) {
    lastKey_ = key;
    last_ = {pixels.data() + stride + 1, box.width(), box.height(), stride, true};
    return last_;
  };
  if (const std::vector<uint32_t>* copy = copies_.find(key)) return remembered(*copy);
  if (seen_.insert(key).second) {
    if (seen_.size() > kMaxSightings) seen_.clear();
    return {};
  }
  seen_.erase(key);
  const SourcePixels source = SourcePixels::of(texture, box);
  std::vector<uint32_t> pixels(size_t(stride) * size_t(box.height() + 2));
  for (int y = 0; y < box.height(); ++y) {
    std::memcpy(&pixels[size_t(y + 1) * stride + 1], source.pixels + y * source.stride,
                size_t(box.width()) * 4);
  }
  const size_t bytes = pixels.size() * 4;
  last_ = {};  // storing may drop the copy it points into
  return remembered(copies_.put(key, std::move(pixels), bytes));
}

}  // namespace stage
