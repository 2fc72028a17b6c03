/*
 * Turns a picture region and an upward-pointing transform into source pixels, a matrix and a
 * destination box that all count rows from the top. compute() trims the source box and flips both
 * y axes, then passes the finished matrix to withTranslation(), which alone chooses between a
 * whole-pixel shift and a filtered draw and sizes the destination. A placement can therefore be
 * moved later without repeating the first step.
 */
#include "engine/render/draw_placement.h"

#include <cmath>
#include <limits>

namespace stage {
namespace {

// Positions closer than this to a whole pixel are treated as whole (float noise from composed transforms).
constexpr float kWholePixelTolerance = 1e-3f;

bool nearInteger(float v) { return std::fabs(v - std::round(v)) < kWholePixelTolerance; }

// Clamping comes before the cast because converting an out-of-range double to int is undefined.
// The limit of 2^28 also leaves room to add or subtract two results without overflow.
int clampToInt(double v) {
  constexpr double kLimit = 1 << 28;
  return int(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

// The flip swaps the edges: on a canvas 100 high, a box from y 10 to 30 covers rows 70 to 90.
PixelBox pixelBoxOf(const Rect& box, int canvasHeight) {
  return {clampToInt(std::round(box.minX())), clampToInt(std::round(canvasHeight - box.maxY())),
          clampToInt(std::round(box.maxX())), clampToInt(std::round(canvasHeight - box.minY()))};
}

DrawPlacement DrawPlacement::compute(int textureWidth, int textureHeight, const Rect& region,
                                     const AffineTransform& toCanvas, int canvasHeight,
                                     const PixelBox& content) {
  DrawPlacement p;
  const PixelBox whole{0, 0, textureWidth, textureHeight};
  p.source =
      PixelBox{clampToInt(std::round(region.minX())), clampToInt(textureHeight - std::round(region.maxY())),
               clampToInt(std::round(region.maxX())), clampToInt(textureHeight - std::round(region.minY()))}
          .intersect(whole)
          .intersect(content);
  if (p.source.empty()) return p;

  // Source pixel (U, V) is picture point (x0 + U, h - y0 - V); canvas point (x, y) is pixel (x, H - y).
  const float u0 = float(p.source.x0), v0 = float(textureHeight - p.source.y0);
  const AffineTransform& t = toCanvas;
  // b and c change sign because y is flipped on both sides. With an identity transform, a whole
  // picture 10 high and a canvas 100 high, v0 is 10 and ty becomes 90, so the picture fills rows
  // 90 to 99.
  p.toDest = {
      t.a, -t.b, -t.c, t.d, t.a * u0 + t.c * v0 + t.tx, float(canvasHeight) - (t.b * u0 + t.d * v0 + t.ty)};
  const AffineTransform& m = p.toDest;
  if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
      !std::isfinite(m.tx) || !std::isfinite(m.ty) || !m.invertible()) {
    return p;
  }
  return p.withTranslation(m.tx, m.ty);
}

DrawPlacement DrawPlacement::withTranslation(float tx, float ty) const {
  DrawPlacement p = *this;
  p.toDest.tx = tx;
  p.toDest.ty = ty;
  const AffineTransform& m = p.toDest;
  const float w = float(p.source.width()), h = float(p.source.height());
  // The linear part must match exactly; only the translation has a tolerance, and it is then
  // rounded so that matrix and box agree.
  p.integerShift = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && nearInteger(m.tx) && nearInteger(m.ty);
  if (p.integerShift) {
    p.toDest.tx = std::round(m.tx);
    p.toDest.ty = std::round(m.ty);
    const int x = clampToInt(p.toDest.tx), y = clampToInt(p.toDest.ty);
    p.destBox = {x, y, x + p.source.width(), y + p.source.height()};
  } else {
    // Bilinear filtering reaches half a source pixel beyond the picture's edge.
    const Rect footprint = m.apply(Rect{-0.5f, -0.5f, w + 1, h + 1});
    // Rounding outward keeps partly touched pixels: width 10 at scale 2 and no shift spans columns
    // -1 to 21.
    p.destBox = {clampToInt(std::floor(footprint.minX())), clampToInt(std::floor(footprint.minY())),
                 clampToInt(std::ceil(footprint.maxX())), clampToInt(std::ceil(footprint.maxY()))};
  }
  p.drawable = !p.destBox.empty();
  return p;
}

}  // namespace stage
