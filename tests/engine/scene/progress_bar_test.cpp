/*
 * Checks a progress bar that shows part of a sprite's picture: its size and place, the part drawn
 * for a percentage, its opacity, and how it follows a change of picture. The fixture puts the bar
 * over a black backdrop in a headless window, and the tests set its properties, draw a frame and
 * compare pixels. The picture's two colours show that the right part appears in the right place,
 * not just the right amount. A new bar stands at 0 percent, so tests that look for pixels set a
 * percentage first.
 */
#include "engine/scene/progress_bar.h"

#include <gtest/gtest.h>

#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A 40 x 100 picture, red below y = 50 and blue above, shown with its bottom-left corner at (492, 334).
class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest() {
    auto background = Sprite::create("black.png");
    background->setPosition(512, 384);
    stage_.layer().addChild(background);
    bar_ = ProgressBar::create(Sprite::create("bar.png"));
    bar_->setPosition(512, 384);
    stage_.layer().addChild(bar_);
  }

  // Called from stage_'s initialiser, so the pictures exist before the constructor body creates
  // sprites from them. It fills assets_, which must therefore stay declared above stage_.
  const std::string& makeAssets() {
    assets_.addPicture("black.png", 1024, 768, kBlack);
    assets_.addPicture("bar.png", 40, 100, kRed, Rect(0, 50, 40, 50), kBlue);
    assets_.addPicture("wide.png", 200, 20, kBlue);
    return assets_.dir();
  }

  TempAssets assets_;
  HeadlessStage stage_{Size{1024, 768}, makeAssets()};
  RefPtr<ProgressBar> bar_;
};

// Centred on (512, 384), a 40 x 100 picture starts at 512 - 20 = 492 and 384 - 50 = 334.
TEST_F(ProgressBarTest, TakesItsSpritesSizeAndIsCentredOnItsPosition) {
  EXPECT_EQ(bar_->contentSize(), Size(40, 100));
  EXPECT_EQ(bar_->boundingBox(), Rect(492, 334, 40, 100));
  EXPECT_EQ(bar_->sprite()->pictureName(), "bar.png");
  EXPECT_FLOAT_EQ(bar_->percentage(), 0);
}

struct FillCase {
  const char* name;
  float percent;
  // The point, as a fraction of the picture, from which the fill spreads.
  Vec2 midpoint;
  // How far each axis follows the percentage: 1 shrinks it in step, 0 shows it whole.
  Vec2 rate;
  Rect shown;  // picture units
};

class ProgressBarFill : public ProgressBarTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ProgressBarFill, DrawsOnlyThePartOfThePictureItsPercentageShows) {
  const FillCase& c = GetParam();
  bar_->setMidpoint(c.midpoint);
  bar_->setBarChangeRate(c.rate);
  bar_->setPercentage(c.percent);
  const Canvas& frame = stage_.host().drawFrame();
  int wrong = 0;
  // Goes two pixels past the picture on each side, so drawing outside it is caught too.
  for (int y = -2; y < 102; ++y) {
    for (int x = -2; x < 42; ++x) {
      const bool shown =
          x >= c.shown.minX() && x < c.shown.maxX() && y >= c.shown.minY() && y < c.shown.maxY();
      const Color4B expected = !shown ? kBlack : y < 50 ? kRed : kBlue;
      // `wrong` counts every mismatch, but only the first five are printed.
      if (frame.pixelAt(492 + x, 334 + y) != expected && ++wrong <= 5)
        ADD_FAILURE() << "picture pixel (" << x << ", " << y << ") should be " << (shown ? "shown" : "empty");
    }
  }
  EXPECT_EQ(wrong, 0);
}

// At 50 percent from the middle, 40 x 0.5 = 20 columns are shown round x 20, so 10 to 30. At 25
// percent from the right, 10 columns are left, 30 to 40.
INSTANTIATE_TEST_SUITE_P(
    Fills, ProgressBarFill,
    ::testing::Values(FillCase{"FromTheBottomAt30", 30, {0, 0}, {0, 1}, Rect(0, 0, 40, 30)},
                      FillCase{"FromTheBottomAt70", 70, {0, 0}, {0, 1}, Rect(0, 0, 40, 70)},
                      FillCase{"FromTheBottomAt100", 100, {0, 0}, {0, 1}, Rect(0, 0, 40, 100)},
                      FillCase{"FromTheBottomAt0", 0, {0, 0}, {0, 1}, Rect()},
                      FillCase{"FromTheMiddleSideways", 50, {0.5f, 0.5f}, {1, 0}, Rect(10, 0, 20, 100)},
                      FillCase{"FromTheRight", 25, {1, 0}, {1, 0}, Rect(30, 0, 10, 100)},
                      FillCase{"PastTheTopIsFull", 140, {0, 0}, {0, 1}, Rect(0, 0, 40, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 350 is 16 up the picture, in the red half, and row 420 is 86 up, in the blue. Over black, an
// opacity of 128 out of 255 brings 255 down to 128.
TEST_F(ProgressBarTest, DrawsWithItsOwnOpacityAndTint) {
  bar_->setMidpoint({0, 0});
  bar_->setBarChangeRate({0, 1});
  bar_->setPercentage(100);
  bar_->setOpacity(128);
  bar_->setColor({255, 0, 255});
  const Canvas& frame = stage_.host().drawFrame();
  EXPECT_EQ(frame.pixelAt(512, 350), Color4B(128, 0, 0, 255));
  EXPECT_EQ(frame.pixelAt(512, 420), Color4B(0, 0, 128, 255));
}

// The bar stays centred while its box takes the new size: 200 wide starts at 512 - 100 = 412. A
// picture that can't be found gives an empty box at the position itself, and the last case shows
// that the bar recovers from it.
TEST_F(ProgressBarTest, FollowsAPictureChangeOfItsSprite) {
  struct Case {
    const char* picture;
    Rect box;
    Color4B atLeftEdge;  // window pixel (415, 384), inside the wide picture only
  };
  const Case kCases[] = {{"wide.png", Rect(412, 374, 200, 20), kBlue},
                         {"missing.png", Rect(512, 384, 0, 0), kBlack},
                         {"bar.png", Rect(492, 334, 40, 100), kBlack}};
  bar_->setPercentage(100);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.picture);
    bar_->sprite()->setTexture(c.picture);
    EXPECT_EQ(bar_->contentSize(), c.box.size);
    EXPECT_EQ(bar_->boundingBox(), c.box);
    EXPECT_EQ(stage_.pixel(415, 384), c.atLeftEdge);
  }
}

TEST_F(ProgressBarTest, PercentageStaysWithinZeroToHundred) {
  constexpr struct { float set, read; } kCases[] = {{-5, 0}, {0, 0}, {42.5f, 42.5f}, {100, 100}, {250, 100}};
  for (const auto& c : kCases) {
    bar_->setPercentage(c.set);
    EXPECT_FLOAT_EQ(bar_->percentage(), c.read) << c.set;
  }
}

}  // namespace
}  // namespace stage
