/*
 * Holds a pixman image with two stamps: generation_ names the present pixels, and
 * contentGeneration_ the pixels that contentBox_ was found for. While they match, contentBox
 * answers at once; otherwise it scans the alpha and keeps the result. Code that writes through
 * image() has to call a touch method afterwards.
 */
#include "engine/render/texture.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>

namespace stage {
namespace {
// Counts from 1, which leaves 0 free to mean an unknown content box.
uint64_t nextGeneration() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

// Equal stamps make the empty content box valid at once, as pixman clears the pixels it allocates
// itself.
Texture::Texture(int width, int height) : generation_(nextGeneration()), contentGeneration_(generation_) {
  if (width <= 0 || height <= 0) return;
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, width * 4);
  if (!image_) return;  // out of memory: stays an empty picture
  width_ = width;
  height_ = height;
}

// contentGeneration_ stays 0 here, so the first contentBox call scans the pixels.
Texture::Texture(pixman_image* image) : image_(image), generation_(nextGeneration()) {
  if (!image_) return;
  width_ = pixman_image_get_width(image_);
  height_ = pixman_image_get_height(image_);
}

Texture::~Texture() {
  if (image_) pixman_image_unref(image_);
}

void Texture::touch() { generation_ = nextGeneration(); }

void Texture::touchWithin(const PixelBox& area) {
  // Has to be read before the new generation is taken. An unknown box stays unknown, since `area`
  // says nothing about older pixels.
  const bool known = contentGeneration_ == generation_;
  generation_ = nextGeneration();
  if (!known) return;
  const PixelBox grown = area.intersect({0, 0, width_, height_});
  if (!grown.empty()) contentBox_ = contentBox_.empty() ? grown : contentBox_.unite(grown);
  contentGeneration_ = generation_;
}

void Texture::touchLeavingContentIn(const PixelBox& box) {
  generation_ = nextGeneration();
  contentBox_ = box.intersect({0, 0, width_, height_});
  contentGeneration_ = generation_;
}

PixelBox Texture::contentBox() const {
  if (contentGeneration_ == generation_) return contentBox_;
  // Starts inside out, so the first row with a visible pixel sets all four sides.
  PixelBox box{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) {
    const auto* row = pixman_image_get_data(image_) + size_t(y) * size_t(pixman_image_get_stride(image_) / 4);
    int first = 0, last = width_;
    while (first < last && row[first] >> 24 == 0) ++first;
    if (first == last) continue;
    while (row[last - 1] >> 24 == 0) --last;
    box = {std::min(box.x0, first), std::min(box.y0, y), std::max(box.x1, last), y + 1};
  }
  contentBox_ = box.empty() ? PixelBox{} : box;
  contentGeneration_ = generation_;
  return contentBox_;
}

Color4B Texture::pixel(int x, int y) const {
  if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image_)) +
                    size_t(y) * size_t(pixman_image_get_stride(image_));
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  const uint32_t a = p >> 24;
  if (a == 0) return {};
  // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. The cap
  // covers a colour larger than its alpha.
  auto unpremultiply = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return {unpremultiply((p >> 16) & 0xff), unpremultiply((p >> 8) & 0xff), unpremultiply(p & 0xff),
          uint8_t(a)};
}

}  // namespace stage
