// A draw clipped to a box gives, inside the box, the very pixels of the same draw unclipped: a frame can
// then be drawn again in pieces.
#include <gtest/gtest.h>
#include <pixman.h>

#include "engine/render/canvas.h"
#include "tests/support/render_samples.h"

namespace stage {
namespace {

using testing::makeBlob;
using testing::makePicture;
using testing::nodeTransform;

struct ClipCase {
  const char* name;
  AffineTransform place;
  DrawStyle style;
};

class ClippedDraw : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippedDraw, MatchesTheWholeDrawInsideTheClip) {
  const ClipCase& c = GetParam();
  const RefPtr<Texture> picture = makeBlob(60, {250, 200, 90}, 0.4f);
  const RefPtr<Texture> ground = makePicture(200, 200, [](int x, int y) {
    return Color4B(uint8_t(x), uint8_t(y), 90, 255);
  });
  // Earlier passes make the same draw first, so that a repeat's own way is compared too.
  for (int pass = 0; pass < 3; ++pass) {
    Canvas whole(200, 200), pieces(200, 200);
    for (Canvas* canvas : {&whole, &pieces}) {
      for (int warm = 0; warm < pass; ++warm) canvas->drawTexture(*picture, c.place, c.style);
      canvas->drawTexture(*ground, AffineTransform::identity(), {});
    }
    whole.drawTexture(*picture, c.place, c.style);
    // Pieces of every size, edges inside the picture and out, together covering the canvas.
    const int cuts[] = {0, 37, 71, 72, 103, 130, 200};
    for (int i = 0; i + 1 < int(std::size(cuts)); ++i) {
      for (int j = 0; j + 1 < int(std::size(cuts)); ++j) {
        pieces.pushClip(Rect(float(cuts[i]), float(cuts[j]), float(cuts[i + 1] - cuts[i]),
                             float(cuts[j + 1] - cuts[j])));
        pieces.drawTexture(*picture, c.place, c.style);
        pieces.popClip();
      }
    }
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) differing += whole.texture()->pixel(x, y) != pieces.texture()->pixel(x, y);
    EXPECT_EQ(differing, 0) << c.name << ", pass " << pass;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClippedDraw,
    ::testing::Values(ClipCase{"whole-pixel shift", nodeTransform(100, 90, 60, 60, 1, 1, 0), {}},
                      ClipCase{"sub-pixel shift", nodeTransform(100.3f, 90.7f, 60, 60, 1, 1, 0), {}},
                      ClipCase{"scaled", nodeTransform(100.3f, 90.7f, 60, 60, 1.7f, 0.8f, 0), {}},
                      ClipCase{"turned", nodeTransform(100.3f, 90.7f, 60, 60, 1.3f, 1.3f, 37), {}},
                      ClipCase{"tinted and faded", nodeTransform(100.3f, 90.7f, 60, 60, 0.6f, 0.6f, 0),
                               {.opacity = 247, .tint = {255, 230, 120}}},
                      ClipCase{"turned, tinted and faded", nodeTransform(100.3f, 90.7f, 60, 60, 1.1f, 1.1f, 201),
                               {.opacity = 140, .tint = {90, 230, 120}}},
                      ClipCase{"additive", nodeTransform(99.6f, 90.2f, 60, 60, 1.2f, 1.2f, 12),
                               {.opacity = 200, .blend = BlendMode::Additive}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace stage
