#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/rect.h"
#include "game/app/globals.h"
#include "tests/game/activities/candy/kitchen_walk.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

// Level 6 played from the level map to the next level as a child plays it: follow the hint hand, drag
// what it points at to where it goes, tap where it taps; drags and taps only, on the placeholder pack,
// everything read from the screen in window coordinates.
namespace game::testing {
namespace {

using stage::Vec2;

bool onTheGlass(Vec2 p) { return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768; }

class Child {
 public:
  Child() {
    game.openLevelMap();
    game.tapNode(*game.findOne("Level6.png"));
  }

  // What the hint hand shows: a tap at `from`, or a drag from `from` to `to`.
  struct Hint {
    Vec2 from;
    Vec2 to;
    bool drag;
  };

  // Waits for the hint hand and watches it for one round.
  Hint awaitHint() {
    stage::Node* hand = nullptr;
    EXPECT_TRUE(advanceUntil(
        [&] {
          const auto hands = game.find("commonHint.png");
          hand = hands.empty() ? nullptr : hands.front();
          return hand && tools::isShown(*hand) && onTheGlass(tools::worldPosition(*hand));
        },
        15))
        << "no hint at " << game.time();
    if (!hand) return {};
    game.frames(1);  // a hand just shown takes its place in the next frame
    std::vector<Vec2> seen;
    for (int i = 0; i < 70; ++i) {
      seen.push_back(tools::worldPosition(*hand));
      game.frames(1);
    }
    // A dragging hand runs from the tool to the target and jumps back: the biggest step between two
    // frames is that jump. Its last frame before the jump is one frame's run short of the target.
    size_t jump = 1;
    for (size_t i = 2; i < seen.size(); ++i) {
      if (seen[i].distance(seen[i - 1]) > seen[jump].distance(seen[jump - 1])) jump = i;
    }
    if (seen[jump].distance(seen[jump - 1]) < 5) return {seen.front(), seen.front(), false};
    const Vec2 last = seen[jump - 1], before = seen[jump >= 2 ? jump - 2 : 0];
    return {seen[jump], last + (last - before), true};
  }

  // Taps where the hint hand taps.
  void followTap() {
    const Hint hint = awaitHint();
    EXPECT_FALSE(hint.drag) << "the hand drags at " << game.time();
    game.tap(hint.from);
  }

  // Takes what the hint hand points at and drags it, as it looks in the hand (`held`), to where the hand
  // goes. Returns the hint's target.
  Vec2 followDrag(const std::string& held) {
    const Hint hint = awaitHint();
    EXPECT_TRUE(hint.drag) << "the hand taps at " << game.time();
    drag(hint.from, held, hint.to);
    return hint.to;
  }

  // Puts the finger down at `from` and moves it until the thing in the hand (made from `held`) stands at
  // `to`; then lifts it.
  void drag(Vec2 from, const std::string& held, Vec2 to) {
    game.down(finger_ = from);
    Vec2 finger = from + Vec2{4, -4};
    step(finger);
    const Vec2 hold = inHand(held) - finger;
    const Vec2 end = to - hold;
    constexpr int kMoves = 12;
    const Vec2 start = finger;
    for (int i = 1; i <= kMoves; ++i) step(finger = start + (end - start) * (float(i) / kMoves));
    game.frames(1);
    game.up(finger);
  }

  // Where the thing in the hand shows: the shown node of that picture nearest the finger.
  Vec2 inHand(const std::string& picture) {
    Vec2 best{1e9f, 1e9f};
    for (stage::Node* node : game.find(picture)) {
      const Vec2 at = tools::worldPosition(*node);
      if (tools::isShown(*node) && at.distance(finger_) < best.distance(finger_)) best = at;
    }
    return best;
  }

  // The centre of the shown node of `picture` that lies on the screen.
  Vec2 onScreen(const std::string& picture) {
    for (stage::Node* node : game.find(picture)) {
      const stage::Rect box = tools::worldBox(*node);
      if (tools::isShown(*node) && box.midX() > 0 && box.midX() < 1024) return {box.midX(), box.midY()};
    }
    ADD_FAILURE() << "no " << picture << " on screen at " << game.time();
    return {};
  }

  // Rubs the thing in the hand (made from `held`) back and forth over the node of `picture` until it is
  // let go; false if it never is.
  bool scrub(Vec2 from, const std::string& held, const std::string& over) {
    game.down(from);
    finger_ = from;
    step(from + Vec2{4, 4});
    const Vec2 hold = inHand(held) - finger_;
    const stage::Rect box = tools::worldBox(*game.find(over).front());
    for (int pass = 0; pass < 4; ++pass) {
      for (float y = box.minY() + 20; y < box.maxY() - 20; y += 30) {
        for (float x = box.minX() + 20; x < box.maxX() - 20; x += 15) {
          const bool leftToRight = int((y - box.minY()) / 30) % 2 == 0;
          const float across = leftToRight ? x : box.maxX() + box.minX() - x;
          step(Vec2{across, y} - hold);
          if (inHand(held).distance(Vec2{across, y}) > 1) {
            game.up(finger_);
            return true;
          }
        }
      }
    }
    game.up(finger_);
    return false;
  }

  bool advanceUntil(const std::function<bool()>& done, double seconds) {
    return testing::advanceUntil(game, done, seconds);
  }

  GameFixture game;

 private:
  void step(Vec2 to) {
    game.frames(1);
    game.move(finger_ = to);
  }

  Vec2 finger_;
};

TEST(CandyMakingPlay, AChildPlaysLevel6FromTheMapToTheNextLevel) {
  Child child;
  ASSERT_TRUE(child.advanceUntil([&] { return child.game.sceneName() == "CandyMaking"; }, 2));
  GameFixture& game = child.game;

  child.followTap();                               // the stove on
  const Vec2 pan = child.followDrag("CMjug.png");  // water
  child.followDrag("CMsuger.png");                 // sugar
  game.advance(5);                                 // the bottles come without a hint
  for (int bottle : {2, 4, 5}) {
    const std::string picture = "CMcolorBottle" + std::to_string(bottle) + ".png";
    child.drag(child.onScreen(picture), picture, pan);
    game.advance(4.5);
  }
  child.followDrag("CMspoonUse.png");  // stirring
  child.followTap();                   // the stove off
  child.followDrag("CMpan.png");       // the pan to its serving place, which pours
  child.followTap();                   // the fridge opens
  child.followDrag("CMtray.png");      // the tray in
  child.followTap();                   // the door shut
  const Child::Hint towel = child.awaitHint();
  ASSERT_TRUE(child.scrub(towel.from, "CMtowelUse.png", "CMfridge.png")) << "the frost never came off";

  ASSERT_TRUE(child.advanceUntil(
      [&] {
        stage::Node* next = game.findOne("uiNext.png");
        return next && next->scaleX() > 0;
      },
      10))
      << "no Next button";
  game.tapNode(*game.findOne("uiNext.png"));
  ASSERT_TRUE(child.advanceUntil([&] { return game.sceneName() == "Loading"; }, 1));
  EXPECT_EQ(ViewNo, 7);
  EXPECT_TRUE(child.advanceUntil([&] { return game.sceneName() == activityScene(7); }, 6));
}

}  // namespace
}  // namespace game::testing
