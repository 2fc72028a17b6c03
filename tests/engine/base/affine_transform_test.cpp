#include "engine/base/affine_transform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace stage {
namespace {

struct BoxCase {
  const char* name;
  AffineTransform transform;
};

// Upright maps (scaled, flipped, moved) and maps that turn or shear.
const BoxCase kBoxes[] = {
    {"identity", AffineTransform::identity()},
    {"scaled and moved", {0.37f, 0, 0, 2.5f, 103.25f, -7.5f}},
    {"flipped across", {-1.5f, 0, 0, 0.75f, 40, 12}},
    {"flipped upside down", {0.6f, 0, 0, -0.6f, -3.1f, 500}},
    {"turned", AffineTransform::rotationClockwise(33) * AffineTransform::scaling(1.2f, 0.8f)},
    {"sheared", {1, 0.25f, -0.5f, 1, 9, 9}},
};

// The box of a mapped rectangle is the smallest one holding its four mapped corners.
TEST(AffineTransformBox, HoldsExactlyTheFourMappedCorners) {
  const Rect r{-0.5f, 2.25f, 33, 17.5f};
  for (const BoxCase& c : kBoxes) {
    SCOPED_TRACE(c.name);
    const AffineTransform& t = c.transform;
    const Vec2 corners[] = {t.apply(Vec2{r.minX(), r.minY()}), t.apply(Vec2{r.maxX(), r.minY()}),
                            t.apply(Vec2{r.minX(), r.maxY()}), t.apply(Vec2{r.maxX(), r.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    const Rect box = t.apply(r);
    EXPECT_EQ(box.minX(), x0);
    EXPECT_EQ(box.minY(), y0);
    EXPECT_EQ(box.size.width, x1 - x0);
    EXPECT_EQ(box.size.height, y1 - y0);
  }
}

}  // namespace
}  // namespace stage
