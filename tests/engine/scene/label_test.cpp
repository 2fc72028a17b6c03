/*
 * Renders text labels into a headless frame and judges them mainly by their pixels. The fixture
 * lays an opaque black picture over the window and centres labels on it, so blends have a known
 * base. Text, outline and shadow are told apart by sorting pixels into inks, from which bounding
 * boxes and left-to-right runs are built. Other tests look at the label's size, at when its
 * picture is rendered anew, and at a missing font.
 */
#include "engine/scene/label.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;

enum class Ink { None, Red, Green, Blue };

// Channels between 60 and 200 match no ink, so a blended edge pixel such as (128, 0, 128) between
// red and blue counts as None, as does the black background.
Ink inkOf(Color4B c) {
  if (c.a < 250) return Ink::None;
  if (c.r > 200 && c.g < 60 && c.b < 60) return Ink::Red;
  if (c.g > 200 && c.r < 60 && c.b < 60) return Ink::Green;
  if (c.b > 200 && c.r < 60 && c.g < 60) return Ink::Blue;
  return Ink::None;
}

// The smallest box of whole pixels holding every pixel of one ink.
struct PixelBounds {
  // Starts inverted so that the first add() sets all four sides: 1 << 20 is larger than the window
  // coordinates scanned, and maxX stays -1 while nothing has been found.
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  bool found() const { return maxX >= 0; }
  void add(int x, int y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
};

class LabelTest : public ::testing::Test {
 protected:
  LabelTest() {
    auto background = Sprite::create("black.png");
    background->setPosition(512, 384);
    stage_.layer().addChild(background);
  }

  const std::string& makeAssets() {
    assets_.addFont("arial.ttf");
    assets_.addPicture("black.png", 1024, 768, {0, 0, 0, 255});
    return assets_.dir();
  }

  RefPtr<Label> addLabel(const std::string& text, const std::string& font = "arial.ttf") {
    auto label = Label::create(text, font, 80);
    label->setPosition(512, 384);
    stage_.layer().addChild(label);
    return label;
  }

  const Canvas& frame() { return stage_.host().drawFrame(); }

  PixelBounds bounds(const Canvas& canvas, Ink ink) {
    PixelBounds b;
    // Only the 300 x 300 square around the label's position (512, 384) is scanned, for y from 384
    // - 150 = 234 to 533. Ink outside it goes unseen, so text, outline and shadow have to fit in.
    for (int y = 234; y < 534; ++y)
      for (int x = 362; x < 662; ++x)
        if (inkOf(canvas.pixelAt(x, y)) == ink) b.add(x, y);
    return b;
  }

  TempAssets assets_;
  HeadlessStage stage_{Size{1024, 768}, makeAssets()};
};

struct ShadowCase {
  // Both components must be non-zero. With (8, 0) the shadow's left edge would hide behind the
  // outline, and the visible green would start at the outline's right side instead of 8 pixels
  // from its left.
  Vec2 offset;
  std::vector<Ink> middleRow;  // the inks met from left to right, each run once
};

class LabelShadow : public LabelTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(LabelShadow, GlyphInTextColourOutlinedAndShadowedAtTheOffset) {
  const ShadowCase& c = GetParam();
  auto label = addLabel("I");
  label->setTextColor({255, 0, 0, 255});
  label->enableOutline({0, 0, 255, 255}, 3);
  label->enableShadow({0, 255, 0, 255}, c.offset);

  const Canvas& canvas = frame();
  // Blended edge pixels are dropped by inkOf(), so these boxes can come out slightly tight; the
  // 1.5 pixel tolerance below allows for it.
  const PixelBounds text = bounds(canvas, Ink::Red), outline = bounds(canvas, Ink::Blue),
                    shadow = bounds(canvas, Ink::Green);
  ASSERT_TRUE(text.found() && outline.found() && shadow.found());

  // The outline rings the glyph by its width.
  EXPECT_NEAR(text.minX - outline.minX, 3, 1.5);
  EXPECT_NEAR(outline.maxX - text.maxX, 3, 1.5);
  EXPECT_NEAR(text.minY - outline.minY, 3, 1.5);
  EXPECT_NEAR(outline.maxY - text.maxY, 3, 1.5);
  // The shadow is the outlined glyph moved by the offset (the part the glyph does not cover shows).
  EXPECT_NEAR(shadow.minX - outline.minX, c.offset.x, 1.5);
  EXPECT_NEAR(shadow.maxX - outline.maxX, c.offset.x, 1.5);
  EXPECT_NEAR(shadow.minY - outline.minY, c.offset.y, 1.5);
  EXPECT_NEAR(shadow.maxY - outline.maxY, c.offset.y, 1.5);

  std::vector<Ink> runs;
  const int row = (text.minY + text.maxY) / 2;
  for (int x = 362; x < 662; ++x) {
    const Ink ink = inkOf(canvas.pixelAt(x, row));
    // Skipping None and comparing with the last recorded ink keeps a blended pixel from splitting
    // a run: Blue, Blue, None, Red, None, Blue becomes Blue, Red, Blue.
    if (ink != Ink::None && (runs.empty() || runs.back() != ink)) runs.push_back(ink);
  }
  EXPECT_EQ(runs, c.middleRow);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LabelShadow,
                         ::testing::Values(ShadowCase{{8, -8}, {Ink::Blue, Ink::Red, Ink::Blue, Ink::Green}},
                                           ShadowCase{{-6, 5},
                                                      {Ink::Green, Ink::Blue, Ink::Red, Ink::Blue}}));

// Per channel the result is text * tint / 255 * opacity / 255. Green 200 with tint 128 gives 200 *
// 128 / 255, about 100; white at opacity 128 gives 128.
struct LookCase {
  Color4B text;
  Color3B tint;
  uint8_t opacity;
  Color4B expected;  // over the black background
};

class LabelLook : public LabelTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LabelLook, DrawsWithItsOwnTintAndOpacity) {
  const LookCase& c = GetParam();
  auto label = addLabel("I");
  // A point fully inside the glyph, found on the plain white text.
  std::optional<Vec2> inside;
  // Asking for white two pixels to the left and right as well keeps the point off the blended rim,
  // where the colour would be mixed. New colours and opacity leave the glyph in place, so the
  // point still holds for the second frame.
  const Canvas& plain = frame();
  for (int y = 300; y < 468 && !inside; ++y)
    for (int x = 450; x < 574 && !inside; ++x)
      if (plain.pixelAt(x, y) == Color4B(255, 255, 255, 255) &&
          plain.pixelAt(x - 2, y) == plain.pixelAt(x, y) && plain.pixelAt(x + 2, y) == plain.pixelAt(x, y))
        inside = Vec2(x, y);
  ASSERT_TRUE(inside);

  label->setTextColor(c.text);
  label->setColor(c.tint);
  label->setOpacity(c.opacity);
  const Color4B got = frame().pixelAt(inside->x, inside->y);
  EXPECT_NEAR(got.r, c.expected.r, 2);
  EXPECT_NEAR(got.g, c.expected.g, 2);
  EXPECT_NEAR(got.b, c.expected.b, 2);
  EXPECT_EQ(got.a, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LabelLook,
    ::testing::Values(LookCase{{255, 255, 255, 255}, {255, 0, 0}, 255, {255, 0, 0, 255}},
                      LookCase{{255, 251, 59, 255}, {255, 255, 255}, 255, {255, 251, 59, 255}},
                      LookCase{{255, 255, 255, 255}, {255, 255, 255}, 128, {128, 128, 128, 255}},
                      LookCase{{0, 200, 100, 255}, {255, 128, 255}, 255, {0, 100, 100, 255}},
                      LookCase{{255, 255, 255, 255}, {255, 255, 255}, 0, {0, 0, 0, 255}}));

TEST_F(LabelTest, ContentSizeIsTheTextBoxCentredOnThePosition) {
  auto label = addLabel("Loading.");
  const Size one = label->contentSize();
  EXPECT_GT(one.width, 100);
  EXPECT_GT(one.height, 50);
  EXPECT_EQ(label->boundingBox(), Rect(512 - one.width / 2, 384 - one.height / 2, one.width, one.height));

  label->setString("Loading...");
  EXPECT_GT(label->contentSize().width, one.width);
  EXPECT_EQ(label->contentSize().height, one.height);
  label->enableOutline({255, 19, 29, 255}, 5);
  // The 5 pixel outline adds to the box both above and below, hence 2 * 5 = 10.
  EXPECT_NEAR(label->contentSize().height, one.height + 10, 1);
}

TEST_F(LabelTest, RendersAgainOnlyWhenSomethingChanged) {
  auto label = addLabel("Loading.");
  label->setTextColor({255, 251, 59, 255});
  label->enableOutline({255, 19, 29, 255}, 5);
  label->enableShadow({0, 0, 0, 255}, {2, -2});
  const Texture* before = label->picture().get();

  // These calls repeat the values already in force, and left alignment has nothing to move in a
  // single line, so the same texture object must be kept.
  label->setString("Loading.");
  label->setTextColor({255, 251, 59, 255});
  label->enableOutline({255, 19, 29, 255}, 5);
  label->enableShadow({0, 0, 0, 255}, {2, -2});
  label->setHorizontalAlignment(TextAlignment::Left);
  EXPECT_EQ(label->picture().get(), before);

  label->setString("Loading..");
  EXPECT_NE(label->picture().get(), before);
}

TEST_F(LabelTest, MissingFontWarnsOnceAndDrawsNothing) {
  ::testing::internal::CaptureStderr();
  auto label = addLabel("Loading.", "nofont.ttf");
  label->setString("Loading..");
  label->enableOutline({255, 19, 29, 255}, 5);
  addLabel("Loading...", "nofont.ttf");  // a second screen with the same font names it no more
  const Color4B centre = frame().pixelAt(512, 384);
  const std::string warnings = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(label->contentSize(), Size(0, 0));
  EXPECT_EQ(centre, Color4B(0, 0, 0, 255));
  const size_t first = warnings.find("nofont.ttf");
  ASSERT_NE(first, std::string::npos) << warnings;
  // A second match would mean the warning was repeated, either by the changes to the first label
  // or by the second label.
  EXPECT_EQ(warnings.find("nofont.ttf", first + 1), std::string::npos) << warnings;
}

}  // namespace
}  // namespace stage
