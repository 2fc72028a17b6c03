#pragma once

// Pictures and placements made up for the renderer's fidelity tests and its benchmark, which must
// measure the same kind of work.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/affine_transform.h"
#include "engine/render/texture.h"

namespace stage::testing {

// A picture built pixel by pixel (row 0 at the top) from a function returning straight-alpha colours.
template <class Paint>
RefPtr<Texture> makePicture(int width, int height, Paint paint) {
  auto texture = makeRef<Texture>(width, height);
  uint32_t* pixels = pixman_image_get_data(texture->image());
  const int stride = pixman_image_get_stride(texture->image()) / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color4B c = paint(x, y);
      auto pre = [&](uint8_t v) { return uint32_t(v * c.a + 127) / 255; };
      pixels[size_t(y) * stride + x] = uint32_t(c.a) << 24 | pre(c.r) << 16 | pre(c.g) << 8 | pre(c.b);
    }
  }
  texture->touch();
  return texture;
}

// A round blob whose edge fades over `softness` of its radius (0 gives a hard edge): a brush, or a
// sticker with antialiased edges.
inline RefPtr<Texture> makeBlob(int size, Color3B color, float softness) {
  return makePicture(size, size, [=](int x, int y) {
    const float radius = size / 2.0f, r = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
    const float edge = softness > 0 ? std::clamp((radius - r) / (radius * softness), 0.0f, 1.0f) : r < radius;
    return Color4B(color, uint8_t(edge * 255));
  });
}

// A centred node's transform as the scene graph computes it: translate(position) * rotate * scale
// about the anchor * translate(-anchor * size).
inline AffineTransform nodeTransform(float x, float y, float width, float height, float scaleX, float scaleY,
                                     float degrees) {
  return AffineTransform::translation(x, y) * AffineTransform::rotationClockwise(degrees) *
         AffineTransform::scaling(scaleX, scaleY) * AffineTransform::translation(-width / 2, -height / 2);
}

// Largest difference of any channel between two pictures of the same size, compared premultiplied so
// that colour under near-zero alpha carries no weight.
inline int maxChannelDifference(const Texture& a, const Texture& b) {
  auto pre = [](uint8_t c, uint8_t alpha) { return int(c) * alpha / 255; };
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Color4B p = a.pixel(x, y), q = b.pixel(x, y);
      worst =
          std::max({worst, std::abs(pre(p.r, p.a) - pre(q.r, q.a)), std::abs(pre(p.g, p.a) - pre(q.g, q.a)),
                    std::abs(pre(p.b, p.a) - pre(q.b, q.a)), std::abs(int(p.a) - int(q.a))});
    }
  }
  return worst;
}

}  // namespace stage::testing
