/*
 * Makes bordered copies lazily and remembers them by texture generation and box. A lookup tries
 * the last result, then the cache with its byte budget, then the set of contents seen once; only a
 * content already in that set is copied. The pixels returned point into the cached vectors, so
 * they are good only while that copy stays in the cache.
 */
#include "engine/render/bordered_copies.h"

#include <cstring>

#include "engine/render/cell_reach.h"

namespace stage {
namespace {

// Per tap place of a bordered picture `stride` pixels wide (the last column and row hold no cell), the
// reach of its four taps being one colour.
std::vector<uint8_t> flatReachOf(const std::vector<uint32_t>& pixels, ptrdiff_t stride) {
  // A cell is the square between four neighbouring pixels, so 5 by 5 bordered pixels hold 4 by 4
  // cells.
  const int cellsWide = int(stride) - 1, cellsHigh = int(pixels.size() / stride) - 1;
  std::vector<bool> flat(size_t(cellsWide) * cellsHigh);
  for (int y = 0; y < cellsHigh; ++y) {
    for (int x = 0; x < cellsWide; ++x) {
      const uint32_t* top = &pixels[size_t(y) * stride + x];
      flat[size_t(y) * cellsWide + x] =
          top[1] == top[0] && top[stride] == top[0] && top[stride + 1] == top[0];
    }
  }
  const std::vector<uint8_t> reach = reachInside(flat, cellsWide, cellsHigh, true);
  std::vector<uint8_t> laid(pixels.size(), 0);
  for (int y = 0; y < cellsHigh; ++y)
    std::memcpy(&laid[size_t(y) * stride], &reach[size_t(y) * cellsWide], size_t(cellsWide));
  return laid;
}

}  // namespace

SourcePixels BorderedCopies::find(const Texture& texture, const PixelBox& box) {
  if (!texture.image() || box.empty() || box.width() * box.height() > kMaxPixels || box.width() > kMaxSide ||
      box.height() > kMaxSide) {
    return {};
  }
  const PictureKey key{texture.generation(), box};
  if (last_.pixels && key == lastKey_) return last_;
  const ptrdiff_t stride = box.width() + 2;
  auto remembered = [&](const Copy& copy) {
    lastKey_ = key;
    // Skips the border's top row and left column: a picture 3 wide has stride 5, and its first
    // pixel is at index 6.
    last_ = {copy.pixels.data() + stride + 1,   box.width(), box.height(), stride, true,
             copy.flatReach.data() + stride + 1};
    return last_;
  };
  if (const Copy* copy = copies_.find(key)) return remembered(*copy);
  if (seen_.insert(key).second) {
    if (seen_.size() > kMaxSightings) seen_.clear();
    return {};
  }
  seen_.erase(key);
  const SourcePixels source = SourcePixels::of(texture, box);
  // Zero-filled, which makes the border transparent without a separate pass.
  std::vector<uint32_t> pixels(size_t(stride) * size_t(box.height() + 2));
  for (int y = 0; y < box.height(); ++y) {
    std::memcpy(&pixels[size_t(y + 1) * stride + 1], source.pixels + y * source.stride,
                size_t(box.width()) * 4);
  }
  std::vector<uint8_t> flatReach = flatReachOf(pixels, stride);
  // Four bytes for each pixel and one for its reach.
  const size_t bytes = pixels.size() * 5;
  last_ = {};  // storing may drop the copy it points into
  return remembered(copies_.put(key, Copy{std::move(pixels), std::move(flatReach)}, bytes));
}

}  // namespace stage
