// Damage as boxes to redraw: disjoint, inside the canvas, covering every box added; exact while the
// damage is a few boxes, whole 32-pixel tiles once it is scattered, and never hundreds of boxes.
#include "engine/render/damage_region.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/base/random.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

struct DamageCase {
  const char* name;
  int boxes;   // scattered boxes of up to 40 pixels a side, some reaching past the canvas
  bool exact;  // the redrawn pixels are exactly the added ones
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

constexpr DamageCase kCases[] = {
    {"one box", 1, true},
    {"a few overlapping boxes", 12, true},
    {"a shower of particles", 600, false},
    {"more boxes than tiles", 5000, false},
};

class DamageBoxes : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageBoxes, CoverWhatChangedWithDisjointBoxesInsideTheCanvas) {
  const DamageCase& c = GetParam();
  constexpr int kW = 300, kH = 200, kTile = 32;
  const PixelBox bounds{0, 0, kW, kH};
  SeededRandom random(7);
  DamageRegion damage;
  std::vector<int> added(kW * kH, 0), drawn(kW * kH, 0);
  for (int i = 0; i < c.boxes; ++i) {
    // Clustered in the middle, as a shower is, so that scattered damage leaves tiles untouched.
    const int x = 60 + int(random.next() % 200) - 20, y = 40 + int(random.next() % 130) - 20;
    const PixelBox box{x, y, x + 1 + int(random.next() % 40), y + 1 + int(random.next() % 40)};
    damage.add(box);
    const PixelBox shown = box.intersect(bounds);
    for (int py = shown.y0; py < shown.y1; ++py)
      for (int px = shown.x0; px < shown.x1; ++px) added[py * kW + px] = 1;
  }
  const std::vector<PixelBox> boxes = damage.boxes(bounds);
  EXPECT_LE(boxes.size(), 256u) << c.name;
  for (const PixelBox& b : boxes) {
    ASSERT_FALSE(b.empty()) << c.name;
    ASSERT_EQ(b.intersect(bounds), b) << c.name << ": a box leaves the canvas";
    if (!c.exact) {
      EXPECT_TRUE(b.x0 % kTile == 0 && b.y0 % kTile == 0) << c.name << ": a box starts inside a tile";
      EXPECT_TRUE(b.x1 % kTile == 0 || b.x1 == kW) << c.name << ": a box ends inside a tile";
      EXPECT_TRUE(b.y1 % kTile == 0 || b.y1 == kH) << c.name << ": a box ends inside a tile";
    }
    for (int py = b.y0; py < b.y1; ++py)
      for (int px = b.x0; px < b.x1; ++px) ASSERT_EQ(drawn[py * kW + px]++, 0) << c.name << ": boxes overlap";
  }
  int missed = 0, extra = 0, untouched = 0;
  for (int i = 0; i < kW * kH; ++i) {
    missed += added[i] && !drawn[i];
    extra += drawn[i] && !added[i];
    untouched += !drawn[i];
  }
  EXPECT_EQ(missed, 0) << c.name;
  if (c.exact) {
    EXPECT_EQ(extra, 0) << c.name;
  }
  EXPECT_GT(untouched, 0) << c.name << ": the whole canvas is redrawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageBoxes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return stage::testing::testNameOf(info.param.name); });

}  // namespace
}  // namespace stage
