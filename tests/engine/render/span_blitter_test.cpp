// The span blitter's widest instructions against its baseline ones, which the canvas's fidelity tests
// pin to the plain draws: byte for byte the same pixels, for every operator, tinted or not, over rows
// whose groups are cut short by the row's end, a clip or the canvas's right edge, through placements that
// turn and through upright ones (which have rows of their own).
#include "engine/render/span_blitter.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cstring>
#include <ostream>

#include "engine/base/random.h"
#include "engine/render/bordered_copies.h"
#include "engine/render/draw_placement.h"
#include "tests/support/render_samples.h"
#include "tests/support/test_names.h"

namespace stage {
namespace {

using testing::makeBlob;
using testing::makePicture;
using testing::nodeTransform;

struct BlitCase {
  const char* name;
  float scale, degrees;
  SpanOp op;
  Color3B tint;
  uint8_t opacity;
  PixelBox clip;    // empty: the whole canvas
  float turn = 11;  // degrees more at each draw; 0 keeps the draws upright
  float flipY = 1;  // -1 draws upside down
  int canvasWidth = 45;
};

void PrintTo(const BlitCase& c, std::ostream* os) { *os << c.name; }

constexpr PixelBox kWhole{};
constexpr BlitCase kCases[] = {
    {"shrunk, over", 0.45f, 0, SpanOp::Over, Color3B::white(), 255, kWhole},
    {"shrunk, tinted over", 0.7f, 0, SpanOp::Over, {255, 200, 90}, 200, kWhole},
    {"grown, over", 1.9f, 0, SpanOp::Over, Color3B::white(), 255, kWhole},
    {"turned, over", 1.1f, 33, SpanOp::Over, Color3B::white(), 255, kWhole},
    {"turned, faded over", 0.8f, 200, SpanOp::Over, Color3B::white(), 90, kWhole},
    {"turned, tinted add", 0.9f, 71, SpanOp::Add, {255, 120, 60}, 170, kWhole},
    {"shrunk, add", 0.6f, 0, SpanOp::Add, Color3B::white(), 255, kWhole},
    {"turned, copy", 1.3f, 15, SpanOp::Copy, Color3B::white(), 255, kWhole},
    {"shrunk, tinted copy", 0.5f, 0, SpanOp::Copy, {40, 200, 255}, 230, kWhole},
    {"turned, over, clipped", 1.2f, 300, SpanOp::Over, {90, 255, 90}, 255, {9, 7, 30, 26}},
    {"grown, add, clipped", 1.5f, 0, SpanOp::Add, Color3B::white(), 255, {13, 4, 22, 35}},
    {"upright, shrunk, over", 0.45f, 0, SpanOp::Over, Color3B::white(), 255, kWhole, 0},
    {"upright, shrunk, tinted over", 0.7f, 0, SpanOp::Over, {255, 200, 90}, 200, kWhole, 0},
    {"upright, grown, flipped, over", 1.9f, 0, SpanOp::Over, Color3B::white(), 255, kWhole, 0, -1},
    {"upright, tinted add", 0.6f, 0, SpanOp::Add, {255, 120, 60}, 170, kWhole, 0},
    {"upright, tinted copy", 1.3f, 0, SpanOp::Copy, {40, 200, 255}, 230, kWhole, 0},
    {"upright, faded over, clipped", 1.2f, 0, SpanOp::Over, Color3B::white(), 90, {9, 7, 30, 26}, 0},
    {"upright, wider than a stretch of columns", 22, 0, SpanOp::Over, {90, 255, 90}, 180, kWhole, 0, 1, 300},
};

class SpanBlitterInstructions : public ::testing::TestWithParam<BlitCase> {};

TEST_P(SpanBlitterInstructions, DrawTheSamePixels) {
  const BlitCase& c = GetParam();
  constexpr int kH = 37;
  // A soft dot with colour that varies across it, so that every tap weighs.
  const RefPtr<Texture> blob = makeBlob(16, {250, 240, 200}, 0.4f);
  const RefPtr<Texture> dot = makePicture(16, 16, [&](int x, int y) {
    const Color4B p = blob->pixel(x, y);
    return Color4B(uint8_t(200 - 9 * x), uint8_t(40 + 12 * y), uint8_t(x * y), p.a);
  });
  BorderedCopies copies;
  const PixelBox whole{0, 0, 16, 16};
  copies.find(*dot, whole);  // the copy is made at the second sighting
  const SourcePixels source = copies.find(*dot, whole);
  ASSERT_TRUE(source.bordered);
  SeededRandom random(11);
  const RefPtr<Texture> below = makePicture(c.canvasWidth, kH, [&](int x, int y) {
    return Color4B(uint8_t(x * 5), uint8_t(y * 6), uint8_t(random.next()), uint8_t(120 + (x * 7 + y) % 136));
  });
  for (int i = 0; i < 14; ++i) {
    // Wandering from beyond the left and bottom edges to beyond the right and top ones.
    const AffineTransform t = nodeTransform(-5 + 3.9f * i, -4 + 3.3f * i, 16, 16, c.scale, c.flipY * c.scale,
                                            c.degrees + c.turn * i);
    const DrawPlacement placement = DrawPlacement::compute(16, 16, Rect(0, 0, 16, 16), t, kH);
    ASSERT_TRUE(placement.drawable);
    const PixelBox canvas{0, 0, c.canvasWidth, kH};
    const PixelBox area = placement.destBox.intersect(c.clip.empty() ? canvas : c.clip);
    if (area.empty()) continue;
    const QuadSpans spans(placement, area);
    ASSERT_TRUE(c.turn != 0 || spans.upright());
    RefPtr<Texture> widest = makeRef<Texture>(c.canvasWidth, kH),
                    baseline = makeRef<Texture>(c.canvasWidth, kH);
    const size_t bytes = size_t(pixman_image_get_stride(below->image())) * kH;
    std::memcpy(pixman_image_get_data(widest->image()), pixman_image_get_data(below->image()), bytes);
    std::memcpy(pixman_image_get_data(baseline->image()), pixman_image_get_data(below->image()), bytes);
    SpanBlitter::draw(widest->image(), source, spans, 0, 0, c.op, c.tint, c.opacity,
                      SpanBlitter::Instructions::Widest);
    SpanBlitter::draw(baseline->image(), source, spans, 0, 0, c.op, c.tint, c.opacity,
                      SpanBlitter::Instructions::Baseline);
    const uint32_t* drawn = pixman_image_get_data(widest->image());
    const uint32_t* expected = pixman_image_get_data(baseline->image());
    const int stride = pixman_image_get_stride(below->image()) / 4;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < c.canvasWidth; ++x)
        ASSERT_EQ(drawn[y * stride + x], expected[y * stride + x])
            << c.name << ", draw " << i << " at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpanBlitterInstructions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return stage::testing::testNameOf(info.param.name); });

}  // namespace
}  // namespace stage
