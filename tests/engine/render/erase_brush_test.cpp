// Which brushes count as round: one mask then serves every turn of them, so a brush that is not
// round must never pass, and the soft discs rubbing uses must.
#include "engine/render/erase_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/support/render_samples.h"

namespace stage {
namespace {

using testing::makeBlob;
using testing::makePicture;

// A disc of `radius` centred at (cx, cy) on a `size` square picture, fading over `ramp` pixels.
RefPtr<Texture> disc(int size, float cx, float cy, float radius, float ramp,
                     const std::function<bool(int, int)>& cut = {}) {
  // Distance is measured from pixel centres, hence the 0.5. With radius 24 and ramp 8, alpha is
  // full up to 16 pixels out, 127 at 20 and zero from 24. A ramp of 0 would divide by zero, so it
  // gives a hard step instead. Where `cut` returns true the pixel is fully transparent; an empty
  // `cut` is never called.
  return makePicture(size, size, [=](int x, int y) {
    const float r = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    const float edge = ramp > 0 ? std::clamp((radius - r) / ramp, 0.0f, 1.0f) : float(r < radius);
    return Color4B(255, 255, 255, cut && cut(x, y) ? 0 : uint8_t(edge * 255));
  });
}

TEST(EraseBrush, OnlyPicturesThatTurnIntoThemselvesAreRound) {
  struct Case {
    const char* name;
    RefPtr<Texture> picture;
    bool round;
  };
  const Case kCases[] = {
      {"soft blob, a sixth of its radius", makeBlob(64, Color3B::white(), 1.0f / 6), true},
      {"small blob with a steep edge (turning it moves every edge pixel)",
       makeBlob(16, Color3B::white(), 0.2f), false},
      {"soft blob, most of it", makeBlob(60, Color3B::white(), 0.5f), true},
      {"soft disc inside a margin", disc(80, 40, 40, 24, 8), true},
      {"soft disc off the centre", disc(64, 36, 32, 20, 8), false},
      {"soft disc with a notch",
       disc(64, 32, 32, 28, 8, [](int x, int y) { return x > 50 && y > 28 && y < 36; }), false},
      {"opaque square", makePicture(32, 32, [](int, int) { return Color4B(255, 255, 255, 255); }), false},
      {"soft ellipse",
       makePicture(64, 64,
                   [](int x, int y) {
                     // Here r is 1 on an ellipse with half-axes 30 and 20, and alpha is full up to
                     // r = 0.75. The edge is as soft as a disc's, so only its shape can rule it
                     // out.
                     const float r = std::hypot((x + 0.5f - 32) / 30, (y + 0.5f - 32) / 20);
                     return Color4B(255, 255, 255, uint8_t(std::clamp((1 - r) * 4, 0.0f, 1.0f) * 255));
                   }),
       false},
      {"soft ring",
       makePicture(64, 64,
                   [](int x, int y) {
                     // Alpha peaks 20 pixels from the centre and reaches zero at 14 and 26. Being
                     // round does not require a solid middle.
                     const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
                     return Color4B(255, 255, 255,
                                    uint8_t(std::clamp(1 - std::fabs(r - 20) / 6, 0.0f, 1.0f) * 255));
                   }),
       true},
      {"soft disc with a stripe of colour only",
       makePicture(64, 64,
                   [](int x, int y) {
                     // Red climbs from 0 to 252 across the columns while alpha depends on distance
                     // alone. The brush must still count as round, so the decision may rest on
                     // alpha but not on colour.
                     const float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
                     return Color4B(uint8_t(x * 4), 0, 0,
                                    uint8_t(std::clamp((30 - r) / 8, 0.0f, 1.0f) * 255));
                   }),
       true},
  };
  for (const Case& c : kCases) {
    const Texture& t = *c.picture;
    const EraseBrush brush(SourcePixels::of(t, {0, 0, t.width(), t.height()}));
    EXPECT_EQ(brush.round(), c.round) << c.name;
  }
}

}  // namespace
}  // namespace stage
