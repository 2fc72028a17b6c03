/*
 * Builds, combines, applies and inverts 2D affine maps. Each factory returns a complete map, the
 * product chains two of them, and the box and inverse code build on the point map and the
 * determinant. Nothing is stored between calls.
 */
#include "engine/base/affine_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace stage {

AffineTransform AffineTransform::translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

AffineTransform AffineTransform::scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::rotationClockwise(float degrees) {
  // The minus sign makes positive angles clockwise: 90 degrees gives cs 0 and sn -1, so (1, 0)
  // goes to (0, -1).
  const double rad = -double(degrees) * std::numbers::pi / 180.0;
  const float cs = float(std::cos(rad)), sn = float(std::sin(rad));
  return {cs, sn, -sn, cs, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Vec2 AffineTransform::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Vec2 AffineTransform::applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

Rect AffineTransform::apply(const Rect& r) const {
  if (b == 0 && c == 0) {  // two opposite corners give the box (most draws neither turn nor shear)
    const float x0 = a * r.minX() + tx, x1 = a * r.maxX() + tx, y0 = d * r.minY() + ty,
                y1 = d * r.maxY() + ty;
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) - std::min(x0, x1),
            std::max(y0, y1) - std::min(y0, y1)};
  }
  const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                     apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
  // Turned corners can land in any order, so the box comes from the extremes of all four.
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool AffineTransform::invertible() const {
  const float det = determinant();
  // Rejects NaN and infinite determinants as well as tiny ones: scaling both axes by 1e-7 gives
  // 1e-14 and counts as collapsed.
  return std::isfinite(det) && std::fabs(det) > 1e-12f;
}

AffineTransform AffineTransform::inverse() const {
  if (!invertible()) {
    const float inf = std::numeric_limits<float>::infinity();
    return {0, 0, 0, 0, inf, inf};
  }
  const float det = determinant();
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The translation is undone through the inverted linear part: scale 2 with tx 10 gives ia 0.5
  // and tx -5.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace stage
