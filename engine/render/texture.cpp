#include "engine/render/texture.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>

namespace stage {
namespace {
uint64_t nextGeneration() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

Texture::Texture(int width, int height) : generation_(nextGeneration()) {
  if (width <= 0 || height <= 0) return;
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, width * 4);
  if (!image_) return;  // out of memory: stays an empty picture
  width_ = width;
  height_ = height;
}

Texture::Texture(pixman_image* image) : image_(image), generation_(nextGeneration()) {
  if (!image_) return;
  width_ = pixman_image_get_width(image_);
  height_ = pixman_image_get_height(image_);
}

Texture::~Texture() {
  if (image_) pixman_image_unref(image_);
}

void Texture::touch() { generation_ = nextGeneration(); }

Color4B Texture::pixel(int x, int y) const {
  if (!image_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const auto* row = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image_)) +
                    size_t(y) * size_t(pixman_image_get_stride(image_));
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  const uint32_t a = p >> 24;
  if (a == 0) return {};
  auto unpremultiply = [a](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
  return {unpremultiply((p >> 16) & 0xff), unpremultiply((p >> 8) & 0xff), unpremultiply(p & 0xff),
          uint8_t(a)};
}

}  // namespace stage
