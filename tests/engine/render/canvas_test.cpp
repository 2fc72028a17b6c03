/*
 * Draws small pictures through a Canvas and reads single pixels back, checking placement, blending
 * and clipping with y pointing up. Pictures are themselves made on a throwaway Canvas, so its
 * clear and fillRect have to work before the draw tests mean anything. Placed draws are checked at
 * pixels well inside the picture, where the result can be computed, and at pixels outside it,
 * which must keep their earlier colour. Several tests share one list of placements, so the same
 * blend is tried shifted by whole pixels, shifted by fractions, and turned and scaled.
 */
#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace stage {
namespace {

// The returned reference keeps the texture usable after the local canvas is gone.
RefPtr<Texture> solidPicture(int width, int height, Color4B color) {
  Canvas canvas(width, height);
  canvas.clear(color);
  return canvas.texture();
}

// A 2 x 2 picture with one colour per corner, to see where each corner lands.
RefPtr<Texture> cornerPicture() {
  Canvas canvas(2, 2);
  canvas.fillRect({0, 0, 1, 1}, {255, 0, 0, 255});      // bottom-left
  canvas.fillRect({1, 0, 1, 1}, {0, 255, 0, 255});      // bottom-right
  canvas.fillRect({0, 1, 1, 1}, {0, 0, 255, 255});      // top-left
  canvas.fillRect({1, 1, 1, 1}, {255, 255, 255, 255});  // top-right
  return canvas.texture();
}

// EXPECT_NEAR compares doubles, so a channel below its expected value gives a small difference
// instead of wrapping around.
void expectNear(Color4B actual, Color4B expected, int tolerance, const std::string& where) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
  EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

TEST(CanvasPlacement, PicturesLandWithTheirBottomLeftAtTheOrigin) {
  struct Spot {
    int x, y;
    Color4B color;
  };
  struct Case {
    const char* name;
    AffineTransform transform;
    std::vector<Spot> spots;
  };
  // The rightmost transform applies first, and pixels are found by their centres. For the quarter
  // turn, the red pixel's centre (0.5, 0.5) turns to (0.5, -0.5) and shifts to (10.5, 19.5), which
  // is pixel (10, 19). Mirroring sends it to (9.5, 20.5), which is pixel (9, 20).
  const Case kCases[] = {
      {"shifted",
       AffineTransform::translation(10, 20),
       {{10, 20, kRed}, {11, 20, kGreen}, {10, 21, kBlue}, {11, 21, kWhite}}},
      {"quarter turn clockwise",
       AffineTransform::translation(10, 20) * AffineTransform::rotationClockwise(90),
       {{10, 19, kRed}, {10, 18, kGreen}, {11, 19, kBlue}, {11, 18, kWhite}}},
      {"mirrored",
       AffineTransform::translation(10, 20) * AffineTransform::scaling(-1, 1),
       {{9, 20, kRed}, {8, 20, kGreen}, {9, 21, kBlue}}},
  };
  const RefPtr<Texture> picture = cornerPicture();
  for (const Case& c : kCases) {
    Canvas canvas(32, 32);
    canvas.drawTexture(*picture, c.transform, {});
    for (const Spot& s : c.spots) expectNear(canvas.pixelAt(s.x, s.y), s.color, 1, std::string(c.name));
    // This pixel touches the shifted picture's top-right corner diagonally and lies outside the
    // other two placements, so it must stay empty.
    EXPECT_EQ(canvas.pixelAt(12, 22), Color4B{}) << c.name;
  }
}

TEST(CanvasPlacement, RegionStaysWhereItLiesInThePicture) {
  const RefPtr<Texture> picture = cornerPicture();
  Canvas canvas(8, 8);
  // The region keeps its offset within the picture: column 1 lands at x = 1 + 3 = 4, and x = 3,
  // where column 0 would go, stays empty.
  canvas.drawTextureRegion(*picture, {1, 0, 1, 2}, AffineTransform::translation(3, 3), {});
  EXPECT_EQ(canvas.pixelAt(3, 3), Color4B{});
  EXPECT_EQ(canvas.pixelAt(4, 3), kGreen);
  EXPECT_EQ(canvas.pixelAt(4, 4), kWhite);
  // Filtering at the region's edge must not pull in the picture's pixels outside it.
  Canvas scaled(16, 16);
  // Enlarged four times, the region covers x from 4 to 8. At x = 4 the sample point is 4.5 / 4 =
  // 1.125, so linear filtering across the region's edge would take 0.375 of the red pixel beside
  // it, a red channel of about 96 instead of 0.
  scaled.drawTextureRegion(*picture, {1, 0, 1, 1}, AffineTransform::scaling(4, 4), {});
  for (int x = 4; x < 8; ++x) EXPECT_EQ(scaled.pixelAt(x, 1).r, 0) << x;
}

TEST(CanvasPlacement, DegenerateTransformsDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Two of these collapse the picture to no area. The others give positions that are not a number
  // or are far beyond the range of an int, so they must be rejected before being turned into pixel
  // coordinates.
  const AffineTransform kTransforms[] = {AffineTransform::scaling(0, 1), AffineTransform::scaling(0, 0),
                                         AffineTransform::translation(nan, 0),
                                         AffineTransform::translation(1e30f, 1e30f)};
  const RefPtr<Texture> picture = solidPicture(4, 4, kRed);
  for (const AffineTransform& t : kTransforms) {
    Canvas canvas(8, 8);
    canvas.drawTexture(*picture, t, {});
    canvas.drawTexture(*picture, t, {.blend = BlendMode::Erase});
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(canvas.pixelAt(x, y), Color4B{}) << x << "," << y;
  }
  Canvas canvas(8, 8);
  // A picture without pixels has nothing to compare; the call just has to return.
  canvas.drawTexture(Texture(0, 0), {}, {});
}

// How a uniform picture is placed: whole-pixel shift, sub-pixel shift, or turned and scaled.
const AffineTransform kPlacements[] = {
    AffineTransform::translation(8, 8),
    AffineTransform::translation(8.4f, 7.7f),
    AffineTransform::translation(16, 16) * AffineTransform::rotationClockwise(30) *
        AffineTransform::scaling(1.5f, 1.5f) * AffineTransform::translation(-8, -8),
};

TEST(CanvasBlending, OverAppliesOpacityAndTint) {
  struct Case {
    uint8_t opacity;
    Color3B tint;
  };
  constexpr Case kCases[] = {
      {255, Color3B::white()}, {128, Color3B::white()}, {255, {255, 128, 0}}, {100, {0, 255, 51}}};
  constexpr Color4B kPicture{200, 100, 50, 255}, kBackground{0, 0, 255, 255};
  const RefPtr<Texture> picture = solidPicture(16, 16, kPicture);
  for (const AffineTransform& placement : kPlacements) {
    for (const Case& c : kCases) {
      Canvas canvas(32, 32);
      canvas.clear(kBackground);
      canvas.drawTexture(*picture, placement, {.opacity = c.opacity, .tint = c.tint});
      const float op = c.opacity / 255.0f;
      // The picture is tinted, then mixed with the background by opacity. At opacity 128 with a
      // white tint, blue is 50 * 0.502 + 255 * 0.498, which rounds to 152. Both layers are opaque,
      // so alpha stays 255.
      auto mix = [&](uint8_t src, uint8_t tint, uint8_t dst) {
        return uint8_t(std::lround(src * tint / 255.0f * op + dst * (1 - op)));
      };
      const Color4B expected{mix(kPicture.r, c.tint.r, kBackground.r),
                             mix(kPicture.g, c.tint.g, kBackground.g),
                             mix(kPicture.b, c.tint.b, kBackground.b), 255};
      expectNear(canvas.pixelAt(16, 16), expected, 2, "opacity " + std::to_string(c.opacity));
      // The turned picture's bounding box reaches this pixel, but the picture does not: its
      // corners are about 17 from the centre (16, 16), and this pixel is over 20 away.
      EXPECT_EQ(canvas.pixelAt(1, 30), kBackground);
    }
  }
}

TEST(CanvasBlending, EraseClearsTheStampAreaAndLeavesTheRestAlone) {
  struct Case {
    Color4B brush;
    uint8_t opacity;
    uint8_t alphaLeft;
  };
  // What remains is 255 less the brush's alpha times the opacity: 128 * 255 / 255 and 255 * 128 /
  // 255 both remove 128 and leave 127. The brush colours differ because they must not matter.
  constexpr Case kCases[] = {
      {{0, 0, 0, 255}, 255, 0}, {{255, 255, 255, 128}, 255, 127}, {{9, 9, 9, 255}, 128, 127}};
  constexpr Color4B kDust{50, 60, 70, 255};
  for (const AffineTransform& placement : kPlacements) {
    // Filtering reaches at most one and a half pixels past the stamp's outline at this scale.
    const Rect box = placement.apply(Rect{0, 0, 16, 16});
    const Rect reach{box.minX() - 1.5f, box.minY() - 1.5f, box.size.width + 3, box.size.height + 3};
    for (const Case& c : kCases) {
      const RefPtr<Texture> picture = solidPicture(16, 16, c.brush);
      // Larger than in the other blend tests: the turned stamp's box spans about -0.4 to 32.4, so
      // a 32-pixel canvas would have no pixels outside the reach to check.
      Canvas canvas(48, 48);
      canvas.clear(kDust);
      // Twice over the same spot: a repeated stamp takes the cached path.
      for (int i = 0; i < 2; ++i) {
        // Restores full alpha before the second stamp; otherwise a half erase would be applied
        // twice and leave about 63 instead of 127.
        canvas.clear(kDust);
        canvas.drawTexture(*picture, placement, {.opacity = c.opacity, .blend = BlendMode::Erase});
      }
      const Color4B centre = canvas.pixelAt(16, 16);
      EXPECT_NEAR(centre.a, c.alphaLeft, 1);
      // Erasing lowers alpha and keeps the colour. A fully erased pixel has no colour left to
      // compare.
      if (centre.a > 0) expectNear(centre, {kDust.r, kDust.g, kDust.b, centre.a}, 2, "erased colour");
      for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
          if (reach.containsPoint({x + 0.5f, y + 0.5f})) continue;
          ASSERT_EQ(canvas.pixelAt(x, y), kDust) << x << "," << y;
        }
      }
    }
  }
}

TEST(CanvasBlending, AdditiveAddsAndSaturates) {
  const RefPtr<Texture> glow = solidPicture(16, 16, {100, 100, 100, 255});
  for (const AffineTransform& placement : kPlacements) {
    Canvas canvas(32, 32);
    canvas.clear({100, 50, 0, 255});
    canvas.drawTexture(*glow, placement, {.blend = BlendMode::Additive});
    expectNear(canvas.pixelAt(16, 16), {200, 150, 100, 255}, 1, "once");
    canvas.drawTexture(*glow, placement, {.blend = BlendMode::Additive});
    // Red would reach 300 and stops at 255, while green and blue still add up exactly.
    expectNear(canvas.pixelAt(16, 16), {255, 250, 200, 255}, 1, "twice");
    EXPECT_EQ(canvas.pixelAt(1, 30), (Color4B{100, 50, 0, 255}));
  }
}

TEST(CanvasClip, DrawsStayInsideTheNestedClips) {
  const RefPtr<Texture> picture = solidPicture(20, 20, kGreen);
  Canvas canvas(20, 20);
  // Counts pixels with any alpha, so each expected count includes what earlier draws left behind.
  auto filled = [&] {
    int count = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) count += canvas.pixelAt(x, y).a != 0;
    return count;
  };
  canvas.pushClip({5, 5, 10, 10});
  canvas.pushClip({0, 0, 8, 8});
  canvas.fillRect({0, 0, 20, 20}, kRed);
  // Nested clips intersect: 5 to 15 and 0 to 8 leave 5 to 8 on each axis, so 3 x 3 pixels.
  EXPECT_EQ(filled(), 9);
  EXPECT_EQ(canvas.pixelAt(5, 5), kRed);
  EXPECT_EQ(canvas.pixelAt(8, 8), Color4B{});
  canvas.popClip();
  // Popping restores the 10 x 10 outer clip. The half-pixel shift puts the picture's soft left
  // edge at x = 0, outside that clip, so all 100 pixels are filled.
  canvas.drawTexture(*picture, AffineTransform::translation(0.5f, 0), {});
  EXPECT_EQ(filled(), 100);
  EXPECT_EQ(canvas.pixelAt(4, 10), Color4B{});
  EXPECT_EQ(canvas.pixelAt(15, 10), Color4B{});
  canvas.popClip();
  canvas.popClip();  // one too many does nothing
  canvas.fillRect({0, 0, 20, 20}, kBlue);
  EXPECT_EQ(filled(), 400);
  canvas.pushClip({0, 0, 1, 1});
  // Clearing ignores the clip: all 400 pixels are emptied although the clip is 1 x 1.
  canvas.clear({});
  EXPECT_EQ(filled(), 0);
}

TEST(CanvasClip, ErasingStopsAtTheClipAndTheCanvasEdge) {
  const RefPtr<Texture> brush = solidPicture(12, 12, kWhite);
  const AffineTransform kStamps[] = {
      AffineTransform::translation(4, 4),  // straddles the clip's corner
      AffineTransform::translation(-3.5f, 14) * AffineTransform::rotationClockwise(45) *
          AffineTransform::translation(-6, -6),                               // hangs off the left edge
      AffineTransform::translation(-4, 12) * AffineTransform::scaling(2, 2),  // off the left and the top
      AffineTransform::translation(2.3f, -5.6f) * AffineTransform::scaling(1.25f, 1.25f),  // off the bottom
  };
  for (const AffineTransform& stamp : kStamps) {
    Canvas canvas(20, 20);
    canvas.clear(kBlue);
    canvas.pushClip({0, 0, 10, 20});
    canvas.drawTexture(*brush, stamp, {.blend = BlendMode::Erase});
    // No clear is needed between the stamps, since the pixels checked below are either fully
    // erased or untouched, and a second erase changes neither.
    canvas.drawTexture(*brush, stamp, {.blend = BlendMode::Erase});
    const Rect box = stamp.apply(Rect{0, 0, 12, 12});
    // Filtering reaches up to a pixel past the scaled stamp's outline.
    const Rect reach{box.minX() - 1, box.minY() - 1, box.size.width + 2, box.size.height + 2};
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const Vec2 centre{x + 0.5f, y + 0.5f};
        // The band between this inset box and the reach is left unchecked, because edge pixels may
        // be partly erased.
        const bool deepInside =
            Rect{box.minX() + 3, box.minY() + 3, box.size.width - 6, box.size.height - 6}.containsPoint(
                centre);
        if (x >= 10 || !reach.containsPoint(centre)) {
          ASSERT_EQ(canvas.pixelAt(x, y), kBlue) << x << "," << y;
        }
        // The turned stamp has a nonzero b and is left out: its bounding box has corners the stamp
        // does not cover, even after the inset of 3.
        if (x < 10 && deepInside && stamp.b == 0) {
          ASSERT_EQ(canvas.pixelAt(x, y).a, 0) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace stage
