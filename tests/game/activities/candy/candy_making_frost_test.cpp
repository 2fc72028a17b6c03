#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/canvas.h"
#include "tests/game/activities/candy/kitchen_walk.h"
#include "tests/support/temp_assets.h"

// The frost as it shows on the screen: baked into the towel's texture without a visible change, erased
// where the towel passes, and gone at the end of the wipe.
namespace game::testing {
namespace {

using stage::Color4B;
using stage::Vec2;

// The frost picture's box in the kitchen layer.
constexpr float kFrostLeft = 591, kFrostBottom = 198, kFrostRight = 971, kFrostTop = 438;
// A pixel may differ by this much from one way of drawing the same picture to another.
constexpr int kSameLook = 2;

struct Point {
  int x, y;
};

// The whole frame as it showed at one moment.
class Frame {
 public:
  explicit Frame(const stage::Canvas& canvas) : width_(canvas.width()) {
    for (int y = 0; y < canvas.height(); ++y) {
      for (int x = 0; x < width_; ++x) pixels_.push_back(canvas.pixelAt(x, y));
    }
  }
  Color4B at(Point p) const { return pixels_[size_t(p.y) * size_t(width_) + size_t(p.x)]; }

 private:
  int width_;
  std::vector<Color4B> pixels_;
};

// The largest difference of any channel between two frames over some pixels.
int worstDifference(const Frame& a, const Frame& b, const std::vector<Point>& where) {
  int worst = 0;
  for (Point p : where) {
    const Color4B m = a.at(p), n = b.at(p);
    worst =
        std::max({worst, std::abs(m.r - n.r), std::abs(m.g - n.g), std::abs(m.b - n.b), std::abs(m.a - n.a)});
  }
  return worst;
}

// The frost's kitchen with a completion sparkle that shows nothing, so that only the frost changes the
// pixels around it.
class FrostPixels : public ::testing::TestWithParam<stage::Size> {
 protected:
  FrostPixels() : kitchen_(options(GetParam()), &pack_) {}

  static GameFixture::Options options(stage::Size screen) {
    GameFixture::Options o;
    o.screen = screen;
    return o;
  }
  static const stage::testing::TempAssets& dullSparkle() {
    static stage::testing::TempAssets pack;
    static const bool written = [] {
      std::filesystem::create_directory(pack.dir() + "/Common");
      std::ofstream(pack.dir() + "/Common/toolCompletemakeup.plist") << "not a particle description";
      return true;
    }();
    (void)written;
    return pack;
  }

  // Every window pixel whose centre lies in the layer box (left, bottom)..(right, top).
  std::vector<Point> pixelsIn(float left, float bottom, float right, float top) {
    const Vec2 low = kitchen_.game.layerToWindow({left, bottom});
    const Vec2 high = kitchen_.game.layerToWindow({right, top});
    std::vector<Point> points;
    for (int y = int(std::ceil(low.y)); y < int(high.y); ++y) {
      for (int x = int(std::ceil(low.x)); x < int(high.x); ++x) points.push_back({x, y});
    }
    return points;
  }

  Frame frame() { return Frame(kitchen_.game.host().drawFrame()); }

  // Rubs over the checkpoints again and again until the wipe completes; false if it never does.
  bool wipeUntilDone() {
    for (int pass = 0; pass < 3; ++pass) {
      kitchen_.effects();
      kitchen_.rub(std::size(kFrostCheckpoints));
      const auto effects = kitchen_.effects();
      if (std::find(effects.begin(), effects.end(), "PARTICLE1.mp3") != effects.end()) return true;
      kitchen_.game.advance(0.3);
    }
    return false;
  }

  const stage::testing::TempAssets& pack_ = dullSparkle();
  Kitchen kitchen_;
};

TEST_P(FrostPixels, BakedUnchangedErasedWhereTheTowelPassedAndClearAtTheEnd) {
  const std::vector<Point> frost = pixelsIn(kFrostLeft, kFrostBottom, kFrostRight, kFrostTop);
  kitchen_.playTo(Stage::Door);
  const double closed = kitchen_.act();
  kitchen_.game.advance(0.4);
  const Frame bare = frame();  // the closed fridge before the frost grows

  kitchen_.game.advance(closed + 7 - kFrame - kitchen_.game.time());
  ASSERT_TRUE(kitchen_.game.findOne("CMfridgeIce.png")->isVisible());
  const Frame frosted = frame();
  ASSERT_GT(worstDifference(bare, frosted, frost), 10 * kSameLook) << "the frost shows";
  kitchen_.game.frames(1);
  ASSERT_FALSE(kitchen_.game.findOne("CMfridgeIce.png")->isVisible()) << "baked now";
  EXPECT_LE(worstDifference(frosted, frame(), frost), kSameLook);

  // One stroke of the towel along the frost's middle row (the brush stands 60 above the finger), then
  // the towel is let go and flies home.
  kitchen_.game.advance(1.5);
  constexpr float kRow = 318;
  kitchen_.down(kitchen_.tool("CMtowel.png")->position());
  for (float x = 650; x <= 900; x += 25) kitchen_.move({x, kRow - 60});
  kitchen_.up({900, kRow - 60});
  kitchen_.game.advance(0.3);
  const Frame rubbed = frame();
  EXPECT_LE(worstDifference(bare, rubbed, pixelsIn(680, kRow - 8, 880, kRow + 8)), kSameLook)
      << "erased where the towel passed";
  for (float bottom : {kFrostBottom + 5, kFrostTop - 25}) {
    EXPECT_LE(
        worstDifference(frosted, rubbed, pixelsIn(kFrostLeft + 20, bottom, kFrostRight - 20, bottom + 20)),
        kSameLook)
        << "frost away from the path stays, rows from " << bottom;
  }

  ASSERT_TRUE(wipeUntilDone());
  kitchen_.game.advance(0.4);
  EXPECT_LE(worstDifference(bare, frame(), frost), kSameLook) << "nothing of the frost is left";
}

INSTANTIATE_TEST_SUITE_P(Screens, FrostPixels,
                         ::testing::Values(stage::Size{1024, 768}, stage::Size{1280, 1024}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.width)) + "x" +
                                  std::to_string(int(info.param.height));
                         });

}  // namespace
}  // namespace game::testing
