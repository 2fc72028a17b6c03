/*
 * Checks which picture a sprite shows at a given time of a frame animation, run once or repeated
 * for ever, and that a node that is no sprite is left alone. The fixture writes three pictures of
 * different sizes to a temporary directory and opens a stage on it, so the content size confirms
 * the picture as well as its name does.
 */
#include "engine/action/animate.h"

#include <gtest/gtest.h>

#include "engine/action/actions.h"
#include "engine/scene/sprite.h"
#include "tests/support/headless_stage.h"
#include "tests/support/temp_assets.h"

namespace stage {
namespace {

using testing::HeadlessStage;
using testing::TempAssets;

struct FrameCase {
  bool forever;
  double dt;
  double time;
  const char* picture;
};

// Three frames of 0.25 s: f1 (10 x 10), f2 (20 x 20), f3 (30 x 30).
class AnimateFrames : public ::testing::TestWithParam<FrameCase> {
 protected:
  const std::string& makeAssets() {
    for (int i = 1; i <= 3; ++i)
      assets_.addPicture("f" + std::to_string(i) + ".png", 10 * i, 10 * i, {255, 0, 0, 255});
    return assets_.dir();
  }
  // Must stay declared before the stage: members are built in this order, and the stage's
  // initialiser calls makeAssets(), which uses it.
  TempAssets assets_;
  HeadlessStage stage_{Size{1024, 768}, makeAssets()};
};

TEST_P(AnimateFrames, ShowsTheFrameOfTheTime) {
  const FrameCase& c = GetParam();
  // Starts on the last picture, so seeing "f1.png" in the first frame proves that the animation
  // set it.
  auto sprite = Sprite::create("f3.png");
  stage_.layer().addChild(sprite);
  auto frames = animate({"f1.png", "f2.png", "f3.png"}, 0.25);
  sprite->runAction(c.forever ? repeatForever(frames) : frames);
  stage_.advance(c.time, c.dt);
  EXPECT_EQ(sprite->pictureName(), c.picture);
  // The digit in the name gives the size: "f2.png" is 20 x 20.
  const float side = 10.0f * (c.picture[1] - '0');
  EXPECT_EQ(sprite->contentSize(), Size(side, side));
  // Three frames of 0.25 s last 0.75 s; the small margin counts a time of exactly 0.75 as
  // finished.
  EXPECT_EQ(sprite->numberOfRunningActions(), c.forever || c.time < 0.75 - 1e-9 ? 1u : 0u);
}

constexpr double k60 = 1.0 / 60;

// A repeated animation wraps every 0.75 s: 2.3 is 0.05 into the fourth round, so f1 shows. With
// frames of 0.1 s the change due at 0.25 is seen at 0.3.
INSTANTIATE_TEST_SUITE_P(
    Times, AnimateFrames,
    ::testing::Values(FrameCase{false, k60, 1.0 / 60, "f1.png"}, FrameCase{false, k60, 0.2333, "f1.png"},
                      FrameCase{false, k60, 0.25, "f2.png"}, FrameCase{false, k60, 0.4833, "f2.png"},
                      FrameCase{false, k60, 0.5, "f3.png"}, FrameCase{false, k60, 0.75, "f3.png"},
                      FrameCase{false, k60, 3, "f3.png"}, FrameCase{false, 0.1, 0.2, "f1.png"},
                      FrameCase{false, 0.1, 0.3, "f2.png"}, FrameCase{false, 0.1, 1, "f3.png"},
                      FrameCase{true, k60, 0.7333, "f3.png"}, FrameCase{true, k60, 0.75, "f1.png"},
                      FrameCase{true, k60, 1, "f2.png"}, FrameCase{true, k60, 2.3, "f1.png"},
                      FrameCase{true, k60, 2.5, "f2.png"}, FrameCase{true, 0.1, 0.8, "f1.png"},
                      FrameCase{true, 0.1, 1.3, "f3.png"}));

TEST(Animate, LeavesANodeThatIsNoSpriteAlone) {
  HeadlessStage stage;
  auto node = Node::create();
  stage.layer().addChild(node);
  node->runAction(animate({"f1.png", "f2.png"}, 0.1));
  stage.advance(0.5);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage
