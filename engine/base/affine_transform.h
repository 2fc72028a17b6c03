#pragma once

#include "engine/base/rect.h"
#include "engine/base/vec2.h"

namespace stage {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y);
  static AffineTransform scaling(float sx, float sy);
  // Rotation by degrees, positive clockwise (the y axis points up).
  static AffineTransform rotationClockwise(float degrees);

  // this after other: (this * other)(p) = this(other(p)).
  AffineTransform operator*(const AffineTransform& other) const;
  Vec2 apply(Vec2 p) const;
  // Applies only the linear part (no translation).
  Vec2 applyVector(Vec2 v) const;
  // Axis-aligned box of the transformed rectangle.
  Rect apply(const Rect& r) const;
  float determinant() const { return a * d - b * c; }
  // False when the map collapses the plane (a scale of 0).
  bool invertible() const;
  // The inverse; a singular transform gives a map that sends every point to infinity.
  AffineTransform inverse() const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const AffineTransform&) const = default;
};

}  // namespace stage
