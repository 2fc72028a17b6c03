#pragma once

#include <pixman.h>

#include <cstdint>
#include <utility>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/render/blend_mode.h"
#include "engine/render/pixel_box.h"
#include "engine/render/texture.h"

namespace stage {

// Owns one pixman image reference.
class PixmanImage {
 public:
  PixmanImage() = default;
  explicit PixmanImage(pixman_image_t* image) : image_(image) {}
  PixmanImage(PixmanImage&& o) noexcept : image_(o.image_) { o.image_ = nullptr; }
  PixmanImage& operator=(PixmanImage&& o) noexcept {
    std::swap(image_, o.image_);
    return *this;
  }
  ~PixmanImage() {
    if (image_) pixman_image_unref(image_);
  }
  pixman_image_t* get() const { return image_; }
  explicit operator bool() const { return image_ != nullptr; }

 private:
  pixman_image_t* image_ = nullptr;
};

// Owns one pixman region of pixel boxes.
class PixelRegion {
 public:
  PixelRegion() { pixman_region32_init(&region_); }
  PixelRegion(PixelRegion&& o) noexcept : region_(o.region_) { pixman_region32_init(&o.region_); }
  PixelRegion& operator=(PixelRegion&& o) noexcept {
    std::swap(region_, o.region_);
    return *this;
  }
  ~PixelRegion() { pixman_region32_fini(&region_); }
  pixman_region32_t* get() { return &region_; }

 private:
  pixman_region32_t region_;
};

// The pixman operator of a blend mode.
pixman_op_t pixmanOperator(BlendMode blend);
// A new image sharing `texture`'s pixels inside `box` (no copy); valid while the texture lives.
PixmanImage viewOf(const Texture& texture, const PixelBox& box,
                   pixman_format_code_t format = PIXMAN_a8r8g8b8);
// A solid mask of the given alpha, or none for 255.
PixmanImage opacityMask(uint8_t opacity);
// A solid premultiplied colour.
PixmanImage solidColor(Color4B color);
// The pixman transform (destination -> source, 16.16 fixed point) that undoes `toDest`.
pixman_transform_t inverseTransform(const AffineTransform& toDest);
// Sets on `image` the pixman transform (destination -> source) that undoes `toDest`, with bilinear filtering.
void setInverseTransform(pixman_image_t* image, const AffineTransform& toDest);

// x * y / 255 rounded, as pixman computes it.
constexpr uint32_t mulUn8(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 0x80;
  return (t + (t >> 8)) >> 8;
}

}  // namespace stage
