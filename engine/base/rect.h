#pragma once

#include <algorithm>

#include "engine/base/size.h"
#include "engine/base/vec2.h"

namespace stage {

// An axis-aligned box given by its bottom-left corner and size.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }

  // Edges count as inside; an empty box contains nothing.
  constexpr bool containsPoint(Vec2 p) const {
    return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Touching edges count as intersecting; an empty box intersects nothing.
  constexpr bool intersectsRect(const Rect& o) const {
    return !empty() && !o.empty() && minX() <= o.maxX() && o.minX() <= maxX() && minY() <= o.maxY() &&
           o.minY() <= maxY();
  }
  // The smallest box holding both.
  constexpr Rect unionWith(const Rect& o) const {
    const float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    const float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

}  // namespace stage
