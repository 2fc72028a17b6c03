#include "engine/render/text_rasterizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/test_paths.h"

namespace stage {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr Color4B kText{255, 0, 0, 255}, kOutline{0, 0, 255, 255}, kShadow{0, 0, 0, 255};

TextStyle plainStyle() {
  TextStyle style;
  style.fontPath = kFont;
  style.pixelSize = 48;
  style.color = kText;
  return style;
}

// The first fully covered pixel of a row, scanning from the left.
std::optional<int> firstSolid(const Texture& t, int row) {
  for (int x = 0; x < t.width(); ++x)
    if (t.pixel(x, row).a == 255) return x;
  return std::nullopt;
}

class TextPixels : public ::testing::Test {
 protected:
  TextRasterizer rasterizer_;
};

TEST_F(TextPixels, GlyphsTakeTheTextColour) {
  const RenderedText text = rasterizer_.render("H", plainStyle());
  ASSERT_TRUE(text.texture);
  EXPECT_EQ(text.size.width, float(text.texture->width()));
  EXPECT_EQ(text.size.height, float(text.texture->height()));
  EXPECT_GT(text.size.width, 20);
  EXPECT_GT(text.size.height, 40);
  int solid = 0;
  for (int y = 0; y < text.texture->height(); ++y) {
    for (int x = 0; x < text.texture->width(); ++x) {
      const Color4B p = text.texture->pixel(x, y);
      if (p.a == 0) continue;
      EXPECT_EQ((Color4B{p.r, p.g, p.b, 255}), kText) << x << "," << y;
      solid += p.a == 255;
    }
  }
  EXPECT_GT(solid, 200);  // the two stems and the bar of an H
  EXPECT_EQ(rasterizer_.measure("H", plainStyle()), text.size);
}

TEST_F(TextPixels, OutlineSurroundsTheGlyphs) {
  const RenderedText plain = rasterizer_.render("H", plainStyle());
  TextStyle style = plainStyle();
  style.outlineColor = kOutline;
  style.outlineWidth = 3;
  const RenderedText outlined = rasterizer_.render("H", style);
  EXPECT_EQ(outlined.size.width, plain.size.width + 6);
  EXPECT_EQ(outlined.size.height, plain.size.height + 6);
  const int row = plain.texture->height() / 2;
  const std::optional<int> stem = firstSolid(*plain.texture, row);
  ASSERT_TRUE(stem);
  // The glyph sits 3 pixels in and keeps the text colour; the outline covers the 3 pixels left of its edge.
  EXPECT_EQ(outlined.texture->pixel(*stem + 3, row + 3), kText);
  EXPECT_EQ(outlined.texture->pixel(*stem + 1, row + 3), kOutline);
  EXPECT_EQ(outlined.texture->pixel(*stem, row + 3), kOutline);
  EXPECT_EQ(outlined.texture->pixel(*stem - 2, row + 3).a, 0);
}

TEST_F(TextPixels, ShadowFallsAtItsOffset) {
  const RenderedText plain = rasterizer_.render("I", plainStyle());
  TextStyle style = plainStyle();
  style.shadow = true;
  style.shadowColor = kShadow;
  style.shadowOffset = {5, -4};  // right and down
  const RenderedText shadowed = rasterizer_.render("I", style);
  ASSERT_EQ(shadowed.size.width, plain.size.width + 5);
  ASSERT_EQ(shadowed.size.height, plain.size.height + 4);
  const int row = plain.texture->height() / 2;
  const int stem = firstSolid(*plain.texture, row).value();
  EXPECT_EQ(shadowed.texture->pixel(stem, row), kText);
  // Left of the stem there is nothing; 5 pixels right of its solid part lies the shadow, and it starts
  // 4 rows below the glyph's top.
  EXPECT_EQ(shadowed.texture->pixel(stem - 2, row).a, 0);
  int x = stem;
  while (plain.texture->pixel(x + 1, row).a == 255) ++x;
  EXPECT_EQ(shadowed.texture->pixel(x + 5, row), kShadow);
  int top = 0;
  while (plain.texture->pixel(stem, top).a != 255) ++top;
  EXPECT_EQ(shadowed.texture->pixel(x + 5, top + 3).a, 0);
  EXPECT_EQ(shadowed.texture->pixel(x + 5, top + 5), kShadow);
}

TEST_F(TextPixels, LinesAlignInsideTheBox) {
  struct Case {
    TextAlignment alignment;
    float shortLineShare;  // where the short line starts, as a share of the room it leaves
  };
  constexpr Case kCases[] = {
      {TextAlignment::Left, 0}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1}};
  const float shortWidth = rasterizer_.measure("I", plainStyle()).width;
  for (const Case& c : kCases) {
    TextStyle style = plainStyle();
    style.alignment = c.alignment;
    const RenderedText text = rasterizer_.render("I\nWWWW", style);
    const float lineHeight = text.size.height / 2;
    EXPECT_NEAR(text.size.height, 2 * rasterizer_.measure("I", plainStyle()).height, 1);
    const int start = firstSolid(*text.texture, int(lineHeight / 2)).value();
    const int plainStart =
        firstSolid(*rasterizer_.render("I", plainStyle()).texture, int(lineHeight / 2)).value();
    const float room = text.size.width - shortWidth;
    EXPECT_NEAR(start - plainStart, c.shortLineShare * room, 1.5) << int(c.alignment);
  }
}

TEST_F(TextPixels, EmptyTextAndMissingFontGiveEmptyPictures) {
  EXPECT_EQ(rasterizer_.render("", plainStyle()).texture->width(), 0);
  TextStyle style = plainStyle();
  style.fontPath = "/nonexistent/arial.ttf";
  ::testing::internal::CaptureStderr();
  const RenderedText text = rasterizer_.render("Loading.", style);
  rasterizer_.render("Loading..", style);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "stage: font \"/nonexistent/arial.ttf\" is not a readable file\n");
  EXPECT_EQ(text.texture->width(), 0);
  EXPECT_EQ(text.size, Size());
}

// A font whose lines have no height (no ascender, no descender) but whose glyphs advance: found by the
// font fuzz target, where the measured box was as wide as the text while the picture was empty. An
// outline still gives the box its own height.
TEST_F(TextPixels, LinesOfNoHeightMeasureAsTheyDraw) {
  TextStyle style = plainStyle();
  style.fontPath = testing::sourceDir() + "/fuzz/corpus/ttf_load_fuzz/flat_lines.ttf";
  const RenderedText plain = rasterizer_.render("Level 8", style);
  EXPECT_EQ(plain.size, Size());
  EXPECT_EQ(rasterizer_.measure("Level 8", style), plain.size);
  style.outlineWidth = 3;
  const RenderedText outlined = rasterizer_.render("Level 8", style);
  EXPECT_EQ(outlined.size.height, 6);
  EXPECT_EQ(rasterizer_.measure("Level 8", style), outlined.size);
}

// A font whose lines are tens of thousands of pixels tall (also found by the fuzz target) would have a
// text allocate gigabytes: it draws nothing and says so once.
TEST_F(TextPixels, TextsTooLargeForAPictureAreEmptyWithOneWarning) {
  TextStyle style = plainStyle();
  style.fontPath = testing::sourceDir() + "/fuzz/corpus/ttf_load_fuzz/giant_lines.ttf";
  ::testing::internal::CaptureStderr();
  const RenderedText text = rasterizer_.render("Level 8", style);
  const Size measured = rasterizer_.measure("Next", style);
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::MatchesRegex("stage: font \".*giant_lines.ttf\" makes a text of [0-9]+ x [0-9]+ "
                                      "pixels, larger than 8192 on a side\n"));
  EXPECT_EQ(text.size, Size());
  EXPECT_EQ(text.texture->width(), 0);
  EXPECT_EQ(measured, Size());
}

TEST_F(TextPixels, MalformedUtf8StillRenders) {
  for (const char* text : {"caf\xc3\xa9", "\xff\xfe", "abc\xe2\x82", "\xf0\x9f\x8d\xac candy"}) {
    const RenderedText rendered = rasterizer_.render(text, plainStyle());
    EXPECT_GT(rendered.size.width, 0) << text;
  }
}

}  // namespace
}  // namespace stage
