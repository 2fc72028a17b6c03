// A draw clipped to a box gives, inside the box, the very pixels of the same draw unclipped: a frame can
// then be drawn again in pieces, and a copy made piece by piece over frames holds the whole draw's pixels.
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "tests/support/render_samples.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

using testing::makeBlob;
using testing::makePicture;
using testing::nodeTransform;

struct ClipCase {
  const char* name;
  AffineTransform place;
  DrawStyle style;
  float softness = 0.4f;  // of the picture's edge; 0: an opaque picture with a hard edge
};

class ClippedDraw : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedDraw, MatchesTheWholeDrawInsideTheClip) {
  const ClipCase& c = GetParam();
  const RefPtr<Texture> picture = makePicture(200, 110, [&](int x, int y) {
    const float r = std::hypot((x - 99.5f) / 100, (y - 54.5f) / 55);
    const float edge = c.softness > 0 ? std::clamp((1 - r) / c.softness, 0.0f, 1.0f) : r < 1;
    return Color4B(uint8_t(x * 4), uint8_t(250 - y * 3), uint8_t((x * y) & 255), uint8_t(edge * 255));
  });
  const RefPtr<Texture> ground =
      makePicture(300, 300, [](int x, int y) { return Color4B(uint8_t(x), uint8_t(y), 90, 255); });
  // Earlier passes make the same draw first, so that a repeat's own way is compared too.
  for (int pass = 0; pass < 3; ++pass) {
    Canvas whole(300, 300), pieces(300, 300), piecesOverFrames(300, 300);
    for (Canvas* canvas : {&whole, &pieces, &piecesOverFrames}) {
      for (int warm = 0; warm < pass; ++warm) canvas->drawTexture(*picture, c.place, c.style);
      canvas->drawTexture(*ground, AffineTransform::identity(), {});
    }
    whole.drawTexture(*picture, c.place, c.style);
    // Pieces of every size, edges inside the picture and out, together covering the canvas.
    const int cuts[] = {0, 37, 71, 72, 85, 95, 103, 112, 130, 161, 190, 230, 300};
    for (int i = 0; i + 1 < int(std::size(cuts)); ++i) {
      for (int j = 0; j + 1 < int(std::size(cuts)); ++j) {
        const Rect piece(float(cuts[i]), float(cuts[j]), float(cuts[i + 1] - cuts[i]),
                         float(cuts[j + 1] - cuts[j]));
        pieces.pushClip(piece);
        pieces.drawTexture(*picture, c.place, c.style);
        pieces.popClip();
        // One piece a frame, as a still picture under moving damage is redrawn.
        piecesOverFrames.beginFrame();
        piecesOverFrames.pushClip(piece);
        piecesOverFrames.drawTexture(*picture, c.place, c.style);
        piecesOverFrames.popClip();
      }
    }
    int differing = 0, differingOverFrames = 0;
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 300; ++x) {
        differing += whole.texture()->pixel(x, y) != pieces.texture()->pixel(x, y);
        differingOverFrames += whole.texture()->pixel(x, y) != piecesOverFrames.texture()->pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << c.name << ", pass " << pass;
    EXPECT_EQ(differingOverFrames, 0) << c.name << ", pass " << pass << ", one piece a frame";
  }
}

// A draw repeated until the canvas keeps a copy of it, then moved by whole pixels, gives the pixels of
// the moved draw made on a fresh canvas.
TEST_P(ClippedDraw, MovedByWholePixelsMatchesAFreshDraw) {
  const ClipCase& c = GetParam();
  const RefPtr<Texture> picture = makeBlob(80, {250, 200, 90}, c.softness);
  const AffineTransform moved = AffineTransform::translation(7, -3) * c.place;
  Canvas used(300, 300), fresh(300, 300);
  for (int repeat = 0; repeat < 3; ++repeat) used.drawTexture(*picture, c.place, c.style);
  used.clear({});
  used.drawTexture(*picture, moved, c.style);
  fresh.drawTexture(*picture, moved, c.style);
  int differing = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) differing += used.texture()->pixel(x, y) != fresh.texture()->pixel(x, y);
  EXPECT_EQ(differing, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClippedDraw,
    ::testing::Values(ClipCase{"whole-pixel shift", nodeTransform(100, 90, 200, 110, 1, 1, 0), {}},
                      ClipCase{"sub-pixel shift", nodeTransform(100.3f, 90.7f, 200, 110, 1, 1, 0), {}},
                      ClipCase{"scaled", nodeTransform(100.3f, 90.7f, 200, 110, 1.7f, 0.8f, 0), {}},
                      ClipCase{"turned", nodeTransform(100.3f, 90.7f, 200, 110, 1.3f, 1.3f, 37), {}},
                      ClipCase{"tinted and faded",
                               nodeTransform(100.3f, 90.7f, 200, 110, 0.6f, 0.6f, 0),
                               {.opacity = 247, .tint = {255, 230, 120}}},
                      ClipCase{"turned, tinted and faded",
                               nodeTransform(100.3f, 90.7f, 200, 110, 1.1f, 1.1f, 201),
                               {.opacity = 140, .tint = {90, 230, 120}}},
                      ClipCase{"opaque, scaled", nodeTransform(100.3f, 90.7f, 200, 110, 0.8f, 1, 0), {}, 0},
                      ClipCase{"opaque, turned", nodeTransform(100.3f, 90.7f, 200, 110, 1.4f, 1, 221), {}, 0},
                      ClipCase{"a tool in flight",
                               {-0.656919f, -0.570714f, 0.456571f, -0.821149f, 187.781f, 249.235f},
                               {},
                               0},
                      ClipCase{"additive",
                               nodeTransform(99.6f, 90.2f, 200, 110, 1.2f, 1.2f, 12),
                               {.opacity = 200, .blend = BlendMode::Additive}}),
    [](const auto& info) { return stage::testing::testNameOf(info.param.name); });

}  // namespace
}  // namespace stage
