// Baking and stamping as they show: a bake leaves the screen as it was, and every tool erases around its
// own place above the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "tests/game/activities/truck/truck_walk.h"

namespace game::testing {
namespace {

// The frame's pixels.
struct Frame {
  int width = 0, height = 0;
  std::vector<stage::Color4B> pixels;
  const stage::Color4B& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

Frame drawnFrame(GameFixture& game) {
  const stage::Canvas& canvas = game.host().drawFrame();
  Frame frame{canvas.width(), canvas.height(), {}};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) frame.pixels.push_back(canvas.pixelAt(x, y));
  return frame;
}

int channelDifference(const stage::Color4B& a, const stage::Color4B& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Pixels of `before` inside a flat patch (their neighbours within 2 steps of them) that `after` shows more
// than 2 steps away. Edges are left out: a picture's soft edge is drawn twice once the texture lies over
// the same picture, which a bake cannot avoid; a shifted or rescaled image moves every patch.
int changedFlatPixels(const Frame& before, const Frame& after) {
  int changed = 0;
  for (int y = 1; y + 1 < before.height; ++y) {
    for (int x = 1; x + 1 < before.width; ++x) {
      const stage::Color4B& p = before.at(x, y);
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = channelDifference(p, before.at(x + dx, y + dy)) <= 2;
      if (flat && channelDifference(p, after.at(x, y)) > 2) ++changed;
    }
  }
  return changed;
}

// The frame as it is, against the same frame drawn the way it looked before the bake: the texture
// hidden (it was empty), what it now stands for shown, what it uncovered hidden.
int bakeDifference(GameFixture& game, stage::Node* texture, std::vector<stage::Node*> baked,
                   std::vector<stage::Node*> uncovered) {
  const Frame after = drawnFrame(game);
  auto look = [&](bool before) {
    texture->setVisible(!before);
    for (stage::Node* n : baked) n->setVisible(before);
    for (stage::Node* n : uncovered) n->setVisible(!before);
  };
  look(true);
  const Frame before = drawnFrame(game);
  look(false);
  return changedFlatPixels(before, after);
}

class Bakes : public ::testing::TestWithParam<stage::Size> {};

TEST_P(Bakes, LeaveTheScreenAsItWas) {
  TruckWalk walk({.screen = GetParam()});
  GameFixture& game = walk.game;
  EXPECT_EQ(bakeDifference(game, walk.texture(), {walk.node("TCdust.png")}, {}), 0) << "the dust";
  walk.toRepair();
  stage::Node* deep = walk.node("TCPscrech1.png");
  stage::Node* light = walk.node("TCPscrech5.png");
  EXPECT_EQ(bakeDifference(game, walk.texture(), {deep}, {light}), 0) << "the deep scratches";
  walk.finishPhase1();
  EXPECT_EQ(bakeDifference(game, walk.texture(), {light}, {walk.node("TCPmask.png")}), 0)
      << "the light scratches";
}

INSTANTIATE_TEST_SUITE_P(Screens, Bakes, ::testing::Values(stage::Size{1024, 768}, stage::Size{1280, 1024}));

struct StampCase {
  const char* tool;
  int phase;    // 0: the dust, 1 and 2: the repair's
  Vec2 end;     // where the stroke ends, after a last stretch to the right
  Vec2 offset;  // where the stamps land from the finger
  float reach;  // half the stamp's size
};

class StampPlaces : public TruckWalk, public ::testing::TestWithParam<StampCase> {};

TEST_P(StampPlaces, EachToolErasesAroundItsOwnPlaceAboveTheFinger) {
  const StampCase& c = GetParam();
  if (c.phase > 0) toRepair();
  if (c.phase > 1) finishPhase1();
  const Vec2 centre = c.end + c.offset;
  const stage::Canvas& canvas = texture()->canvas();
  auto alphaAt = [&](Vec2 d) { return int(canvas.pixelAt(int(centre.x + d.x), int(centre.y + d.y)).a); };
  const Vec2 outside[] = {{c.reach + 4, 0}, {0, c.reach + 4}, {0, -c.reach - 4}};
  const Vec2 inside[] = {{0, 0}, {0, c.reach - 12}, {0, 12 - c.reach}};
  std::vector<int> untouched;
  for (Vec2 d : outside) untouched.push_back(alphaAt(d));
  for (Vec2 d : inside) ASSERT_GT(alphaAt(d), 200) << "baked there before the rub";

  take(c.tool);
  const Vec2 turn = c.end - Vec2{200, 0};
  for (int i = 1; i <= 20; ++i)
    move(panelTool(c.tool)->position() + (turn - panelTool(c.tool)->position()) * (i / 20.0f));
  for (int i = 1; i <= 20; ++i) move(turn + (c.end - turn) * (i / 20.0f));
  for (size_t i = 0; i < std::size(outside); ++i)
    EXPECT_EQ(alphaAt(outside[i]), untouched[i]) << outside[i].x << ", " << outside[i].y << " from the end";
  for (Vec2 d : inside) EXPECT_LT(alphaAt(d), 60) << d.x << ", " << d.y << " from the end";
}

INSTANTIATE_TEST_SUITE_P(Tools, StampPlaces,
                         ::testing::Values(StampCase{"TCtool1.png", 0, {600, 250}, {-20, 60}, 64},
                                           StampCase{"TCPtool1.png", 1, {650, 400}, {-20, 60}, 30},
                                           StampCase{"TCPtool2.png", 2, {650, 400}, {0, 60}, 40}));

}  // namespace
}  // namespace game::testing
