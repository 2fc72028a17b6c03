#include "engine/render/png_codec.h"

#include <pixman.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace stage {
namespace {

// Larger pictures are refused rather than trusted to an allocation of the file's choosing.
constexpr png_uint_32 kMaxSide = 8192;

uint32_t premultiply(uint32_t straight) {
  const uint32_t a = straight >> 24;
  if (a == 255) return straight;
  if (a == 0) return 0;
  auto scale = [a](uint32_t c) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
  };
  return (a << 24) | (scale((straight >> 16) & 0xff) << 16) | (scale((straight >> 8) & 0xff) << 8) |
         scale(straight & 0xff);
}

uint32_t unpremultiply(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 255 || a == 0) return a == 0 ? 0 : p;
  auto scale = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (scale((p >> 16) & 0xff) << 16) | (scale((p >> 8) & 0xff) << 8) | scale(p & 0xff);
}

}  // namespace

// The simplified libpng interface reads every colour type and bit depth into 8-bit BGRA (which is
// a8r8g8b8 in a little-endian word) and reports errors by return value, so no longjmp crosses our code.
RefPtr<Texture> decodePng(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_BGRA;
  auto texture = makeRef<Texture>(int(image.width), int(image.height));
  if (!texture->image()) {
    png_image_free(&image);
    return nullptr;
  }
  auto* pixels = reinterpret_cast<uint32_t*>(pixman_image_get_data(texture->image()));
  const int stride = pixman_image_get_stride(texture->image());
  if (!png_image_finish_read(&image, nullptr, pixels, stride, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  const size_t count = size_t(stride / 4) * image.height;
  for (size_t i = 0; i < count; ++i) pixels[i] = premultiply(pixels[i]);
  texture->touch();
  return texture;
}

bool writePng(const Texture& texture, const std::string& path) {
  if (!texture.image()) {
    std::fprintf(stderr, "stage: cannot write \"%s\": the picture is empty\n", path.c_str());
    return false;
  }
  const int width = texture.width(), height = texture.height();
  const auto* src = reinterpret_cast<const uint32_t*>(pixman_image_get_data(texture.image()));
  const int srcStride = pixman_image_get_stride(texture.image()) / 4;
  std::vector<uint32_t> straight(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      straight[size_t(y) * width + x] = unpremultiply(src[size_t(y) * srcStride + x]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_BGRA;
  // No row filters and light compression: several times faster to write and to read back, for files a
  // little larger at most (frames and the placeholder pictures are mostly flat colour).
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_file(&image, path.c_str(), 0, straight.data(), width * 4, nullptr)) {
    std::fprintf(stderr, "stage: cannot write \"%s\": %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace stage
