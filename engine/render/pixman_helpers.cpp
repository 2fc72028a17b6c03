#include "engine/render/pixman_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stage {

pixman_op_t pixmanOperator(BlendMode blend) {
  switch (blend) {
    case BlendMode::Erase:
      return PIXMAN_OP_OUT_REVERSE;
    case BlendMode::Additive:
      return PIXMAN_OP_ADD;
    case BlendMode::Normal:
      break;
  }
  return PIXMAN_OP_OVER;
}

PixmanImage viewOf(const Texture& texture, const PixelBox& box, pixman_format_code_t format) {
  if (!texture.image() || box.empty()) return {};
  const int stride = pixman_image_get_stride(texture.image());
  auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(texture.image())) + size_t(box.y0) * stride +
               size_t(box.x0) * 4;
  return PixmanImage(
      pixman_image_create_bits(format, box.width(), box.height(), reinterpret_cast<uint32_t*>(bits), stride));
}

PixmanImage opacityMask(uint8_t opacity) {
  if (opacity == 255) return {};
  const pixman_color_t color{0, 0, 0, uint16_t(opacity * 257)};
  return PixmanImage(pixman_image_create_solid_fill(&color));
}

PixmanImage solidColor(Color4B c) {
  auto channel = [&](uint8_t v) { return uint16_t(mulUn8(v, c.a) * 257); };
  const pixman_color_t color{channel(c.r), channel(c.g), channel(c.b), uint16_t(c.a * 257)};
  return PixmanImage(pixman_image_create_solid_fill(&color));
}

namespace {

// 16.16 fixed point holds magnitudes below 32768. A draw scaled to almost nothing (a tiny particle, a
// window a pixel wide) inverts to larger numbers: they are held at the edge of the range, where the
// sampled point is far outside the picture either way, instead of wrapping in the conversion.
pixman_fixed_t toFixed(double value) {
  constexpr double kLimit = double(INT32_MAX) / 65536.0;
  if (std::isnan(value)) return 0;
  return pixman_double_to_fixed(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

pixman_transform_t inverseTransform(const AffineTransform& m) {
  const double det = double(m.a) * m.d - double(m.b) * m.c;
  const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
  const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
  pixman_transform_t t;
  t.matrix[0][0] = toFixed(ia);
  t.matrix[0][1] = toFixed(ic);
  t.matrix[0][2] = toFixed(itx);
  t.matrix[1][0] = toFixed(ib);
  t.matrix[1][1] = toFixed(id);
  t.matrix[1][2] = toFixed(ity);
  t.matrix[2][0] = 0;
  t.matrix[2][1] = 0;
  t.matrix[2][2] = pixman_fixed_1;
  return t;
}

void setInverseTransform(pixman_image_t* image, const AffineTransform& toDest) {
  const pixman_transform_t t = inverseTransform(toDest);
  pixman_image_set_transform(image, &t);
  pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

}  // namespace stage
