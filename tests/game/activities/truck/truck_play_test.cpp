// Level 4 played as a child would: from the level map, dragging each tool over what looks dirty,
// following the hint to the repair, on to the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using stage::Vec2;

class Child {
 public:
  explicit Child(GameFixture& game) : game_(game) {}

  // The first node of a picture on screen (a tool's panel copy is drawn before the one in the hand).
  stage::Node* see(const std::string& picture) {
    const auto found = game_.find(picture);
    return found.empty() ? nullptr : found.front();
  }
  // Finger down on a node, or at a place of the screen layer.
  void press(stage::Node* node) {
    at_ = node->position();
    game_.down(game_.layerToWindow(at_));
  }
  void slideTo(Vec2 to, float stride = 16) {
    const Vec2 from = at_;
    const int steps = std::max(1, int(std::hypot(to.x - from.x, to.y - from.y) / stride));
    for (int i = 1; i <= steps; ++i) {
      game_.frames(1);
      at_ = from + (to - from) * (float(i) / float(steps));
      game_.move(game_.layerToWindow(at_));
    }
  }
  void lift() {
    game_.frames(1);
    game_.up(game_.layerToWindow(at_));
  }
  // Back and forth over a box, row by row, with the finger below what it rubs.
  void scrub(const stage::Rect& area, float rowGap, Vec2 fingerBelow) {
    bool rightwards = true;
    for (float y = area.minY(); y <= area.maxY(); y += rowGap) {
      const float startX = rightwards ? area.minX() : area.maxX();
      const float endX = rightwards ? area.maxX() : area.minX();
      slideTo(Vec2{startX, y} - fingerBelow);
      slideTo(Vec2{endX, y} - fingerBelow);
      rightwards = !rightwards;
    }
  }
  // Rubs with the tool of `picture` until it goes back to the panel for good.
  void rubUntilDone(const std::string& picture, const stage::Rect& area, float rowGap) {
    stage::Node* tool = see(picture);
    press(tool);
    for (int pass = 0; pass < 6 && tool->opacity() == 255; ++pass) scrub(area, rowGap, {0, 60});
    lift();
    EXPECT_NE(tool->opacity(), 255) << picture << " never finished";
  }
  // Drags the tool of `picture` so that the tool lands on each target still to do.
  void bringOnto(const std::string& picture, const std::vector<std::string>& targets, Vec2 toolFromFinger,
                 double stroke) {
    for (int tries = 0; tries < 20; ++tries) {
      stage::Node* target = nullptr;
      for (const std::string& name : targets) {
        stage::Node* candidate = see(name);
        if (candidate->opacity() == 255) {
          target = candidate;
          break;
        }
      }
      if (!target) return;
      press(see(picture));
      slideTo(target->position() - toolFromFinger, 30);
      lift();
      game_.advance(stroke);
    }
    ADD_FAILURE() << "targets of " << picture << " left to do";
  }

 private:
  GameFixture& game_;
  Vec2 at_;
};

TEST(TruckPlay, AChildCleansTheTruckFromTheMapToTheNextLevel) {
  GameFixture game;
  game.openActivity(4);
  ASSERT_EQ(game.sceneName(), "TruckCleaning");
  game.advance(1.5);
  Child child(game);

  child.rubUntilDone("TCtool1.png", child.see("TCtruck.png")->boundingBox(), 40);
  game.advance(2.5);
  child.bringOnto("TCtool2.png",
                  {"TCFix4.png", "TChammerFix1.png", "TChammerFix2.png", "TChammerFix3.png",
                   "TChammerFix4.png", "TChammerFix5.png", "TChammerFix6.png", "TChammerFix7.png"},
                  {25, 20}, 1.6);
  game.advance(2.2);
  child.bringOnto("TCtool3.png", {"TCFix0.png", "TCFix2.png"}, {-20, 0}, 4.4);
  game.advance(1.2);

  // The hand shows where to tap next.
  stage::Node* hand = child.see("commonHint.png");
  for (stage::Node* n : game.find("commonHint.png"))
    if (n->isVisible()) hand = n;
  game.tap(game.layerToWindow(hand->position()));
  game.advance(1.5);
  ASSERT_EQ(game.find("TCPpopup.png").size(), 1u);
  const stage::Rect scratches = child.see("TCPscrech5.png")->boundingBox();
  child.rubUntilDone("TCPtool1.png", scratches, 32);
  game.advance(1.5);
  child.rubUntilDone("TCPtool2.png", scratches, 32);

  game.advance(5.5);
  stage::Node* next = child.see("uiNext.png");
  ASSERT_GT(next->scaleX(), 0.5f);
  game.tapNode(*next);
  game.advance(0.5);
  EXPECT_EQ(game.sceneName(), "Loading");
  game.advance(4.5);
  EXPECT_EQ(game.sceneName(), activityScene(5));
  EXPECT_EQ(ViewNo, 5);
  EXPECT_TRUE(game.host().engine().files().notFound().empty())
      << *game.host().engine().files().notFound().begin();
}

}  // namespace
}  // namespace game::testing
