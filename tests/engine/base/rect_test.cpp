#include "engine/base/rect.h"

#include <gtest/gtest.h>

namespace stage {
namespace {

struct PointCase {
  Rect box;
  Vec2 point;
  bool inside;
};

// Edges and corners count as inside; a box without width or height holds nothing, not even its corner.
constexpr PointCase kPoints[] = {
    {{10, 20, 30, 40}, {25, 40}, true},      {{10, 20, 30, 40}, {10, 20}, true},
    {{10, 20, 30, 40}, {40, 60}, true},      {{10, 20, 30, 40}, {40, 30}, true},
    {{10, 20, 30, 40}, {40.01f, 30}, false}, {{10, 20, 30, 40}, {25, 19.99f}, false},
    {{10, 20, 0, 40}, {10, 30}, false},      {{10, 20, 30, 0}, {20, 20}, false},
    {{0, 0, 0, 0}, {0, 0}, false},
};

TEST(RectContains, EdgesCountEmptyBoxesHoldNothing) {
  for (const PointCase& c : kPoints) {
    SCOPED_TRACE(::testing::Message()
                 << "(" << c.point.x << ", " << c.point.y << ") in " << c.box.minX() << "," << c.box.minY()
                 << " " << c.box.size.width << "x" << c.box.size.height);
    EXPECT_EQ(c.box.containsPoint(c.point), c.inside);
  }
}

struct OverlapCase {
  Rect a, b;
  bool overlap;
};

// Boxes that only touch at an edge or a corner intersect; a box without area intersects nothing.
constexpr OverlapCase kOverlaps[] = {
    {{0, 0, 10, 10}, {5, 5, 10, 10}, true},    {{0, 0, 10, 10}, {10, 0, 5, 5}, true},
    {{0, 0, 10, 10}, {10, 10, 5, 5}, true},    {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
    {{0, 0, 10, 10}, {10.5f, 0, 5, 5}, false}, {{0, 0, 10, 10}, {0, -6, 10, 5}, false},
    {{0, 0, 10, 10}, {5, 5, 0, 3}, false},     {{0, 0, 0, 0}, {-1, -1, 2, 2}, false},
};

TEST(RectIntersects, TouchingEdgesCountEmptyBoxesNever) {
  for (const OverlapCase& c : kOverlaps) {
    SCOPED_TRACE(::testing::Message()
                 << c.b.minX() << "," << c.b.minY() << " " << c.b.size.width << "x" << c.b.size.height);
    EXPECT_EQ(c.a.intersectsRect(c.b), c.overlap);
    EXPECT_EQ(c.b.intersectsRect(c.a), c.overlap);
  }
}

}  // namespace
}  // namespace stage
