/*
 * Tests rubbing a surface away with a brush, using real touches on a small layer built for the
 * purpose. Touches reach RubbingLayer, which passes strokes to BrushCoverage and records the
 * strikes, completions and homecomings it reports back. The brush clears pixels of a texture along
 * the finger's path and, separately, strikes checkpoints inside a box around the finger until few
 * enough are left. The Rubbing fixture supplies tiny pictures, so cleared pixels and box edges can
 * be worked out by hand.
 */
#include "game/mechanics/brush_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/scene.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/mechanics/touch_stop.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_assets.h"
#include "tests/support/test_paths.h"

namespace game {
namespace {

using stage::Vec2;

// A one-pixel brush, so that every stamp clears one pixel that can be found again.
constexpr BrushCoverage::Stamp kDot[] = {{"Dot.png", 1, {0, 0}}};
constexpr int kBoxSide = 20;  // the test pack's brush box picture
// The 400 by 300 surface centred here spans x 312 to 712 and y 234 to 534, so the points where the
// tests look for stamps lie on it.
constexpr Vec2 kSurfaceAt{512, 384};
constexpr Vec2 kHome{100, 100};
constexpr double kPace = 1.3;

// A layer that rubs its surface with the mechanism as an activity would: the finger holds the tool
// from touch to release, the brush box follows it, every move rubs and plays the rubbing sound.
class RubbingLayer : public stage::Layer {
 public:
  RubbingLayer(std::vector<Vec2> checkpoints, size_t threshold)
      : instance_{.stamps = kDot, .brushBoxZ = 100, .brushBoxScale = 1, .threshold = threshold},
        checkpoints_(std::move(checkpoints)) {
    surface_ = createSprite(this, "Surface.png", kSurfaceAt);
    brush_.emplace(instance_, *this, sound_);
    inHand_ = createSprite(this, "Dot.png", kParked);
    brush_->setToolSprite(0, inHand_, kHome);
    brush_->onStrike([this] { ++strikes; });
    brush_->onComplete([this](int32_t tool) { completedTools.push_back(tool); });
    brush_->onToolHome([this](int32_t) { homeAt.push_back(stage::currentEngine().director().time()); });
    // The surface has to be visible while it is drawn into the texture. Its own sprite is hidden
    // straight after, or it would show through the places rubbed clear.
    brush_->visitAll(checkpoints_, {surface_}, surface_);
    surface_->setVisible(false);

    touches_ = stage::TouchListener::create();
    touches_->onBegan = [this](const stage::Touch& touch) {
      // The layer is scaled by iSx and iSy, so a touch location has to be brought into the layer's
      // own units before it is compared with checkpoints or used for stamps.
      const Vec2 p = convertToNodeSpace(touch.location);
      brush_->beginStroke(p);
      tool_ = 0;
      inHand_->setPosition(p);
      return true;
    };
    touches_->onMoved = [this](const stage::Touch& touch) {
      const Vec2 p = convertToNodeSpace(touch.location);
      if (tool_ == kNoTool) return;
      inHand_->setPosition(p);
      // The box moves before masking runs, because checkpoints are tested against the box; in the
      // other order a strike would be judged at the finger's previous position.
      brush_->brushBox()->setPosition(p);
      brush_->masking(p, tool_);
      sound_.playSound("rub.mp3", kPace);
    };
    touches_->onEnded = [this](const stage::Touch&) {
      if (tool_ == kNoTool) return;
      sound_.stop();
      // Starts a rest of 0.25 s in which a new touch is not taken up. It is reached only when a
      // tool was held, so a release without one starts no rest.
      touchStop(*this, *touches_, 0.25);
      tool_ = kNoTool;
    };
    stage::currentEngine().director().eventDispatcher().addTouchListener(touches_, this);
    setScale(iSx, iSy);
  }

  stage::RenderTexture& texture() { return *brush_->texture(); }
  int strikes = 0;
  std::vector<int32_t> completedTools;
  std::vector<double> homeAt;

 private:
  BrushCoverage::Instance instance_;
  std::vector<Vec2> checkpoints_;
  RubbingSound sound_{*this};
  // Declared after instance_ and sound_, from which it is built, so it is destroyed before them.
  std::optional<BrushCoverage> brush_;
  stage::Sprite* surface_ = nullptr;
  stage::Sprite* inHand_ = nullptr;
  stage::RefPtr<stage::TouchListener> touches_;
  int32_t tool_ = kNoTool;
};

// The game with a test pack laid over the placeholder one, showing a rubbing layer.
class Rubbing : public ::testing::Test {
 protected:
  Rubbing() {
    std::filesystem::create_directory(pack_.dir() + "/Common");
    pack_.addPicture("Common/Dot.png", 1, 1, {255, 255, 255, 255});
    pack_.addPicture("Common/BurnSprite.png", kBoxSide, kBoxSide, {255, 255, 255, 255});
    pack_.addPicture("Common/Surface.png", 400, 300, {40, 90, 200, 255});
    // The test pack comes first, so its Dot, BurnSprite and Surface pictures are found ahead of
    // any of the same name in the asset pack, which supplies the rest.
    game.host().engine().files().setRoots({pack_.dir(), stage::testing::assetPackDir()});
  }

  RubbingLayer& show(std::vector<Vec2> checkpoints, size_t threshold) {
    auto scene = stage::Scene::create();
    auto layer = stage::makeRef<RubbingLayer>(std::move(checkpoints), threshold);
    scene->addChild(layer);
    game.director().replaceScene(scene, 0);
    // One frame makes the new scene the running one. The audio log is then emptied, so a test sees
    // only the sounds of its own touches.
    game.frames(1);
    game.audio().takeCalls();
    return *layer;
  }

  Vec2 window(Vec2 layerPoint) { return game.layerToWindow(layerPoint); }
  void down(Vec2 p) { game.down(window(p)); }
  void move(Vec2 p) {
    // A frame before each move puts successive moves 1/60 s apart, which the tests of sound pacing
    // and timing count on.
    game.frames(1);
    game.move(window(p));
  }
  void up(Vec2 p) {
    game.frames(1);
    game.up(window(p));
  }

  // Declared before game, so the pack outlives the game that reads its pictures.
  stage::testing::TempAssets pack_;

 public:
  testing::GameFixture game;
};

using Pixel = std::pair<int, int>;
using Pixels = std::vector<Pixel>;

// Pixels of the texture that a stamp has mostly cleared, inside a box around `centre`, bottom row first.
Pixels clearedAround(stage::RenderTexture& texture, Vec2 centre, int reach) {
  Pixels cleared;
  // Rows run upwards and x runs left to right within a row. The results are compared as ordered
  // lists, so expected pixels must be written in the same order.
  for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; ++y) {
    for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x) {
      if (texture.canvas().pixelAt(x, y).a < 128) cleared.push_back({x, y});
    }
  }
  return cleared;
}

struct StrokeCase {
  Vec2 by;         // the move from the touch's start
  Pixels cleared;  // pixels cleared, relative to the start's pixel
};

class Stamping : public Rubbing, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(Stamping, StampsOneUnitApartFromThePreviousPointButNotAtTheNewOne) {
  // With no checkpoints there is nothing to strike, so the stroke never completes and the texture
  // is not cleared as a whole.
  RubbingLayer& layer = show({}, 0);
  const Vec2 start{400.5f, 300.5f};  // a pixel's centre
  down(start);
  move(start + GetParam().by);
  Pixels expected;
  for (auto [dx, dy] : GetParam().cleared) expected.push_back({400 + dx, 300 + dy});
  EXPECT_EQ(clearedAround(layer.texture(), start, 8), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Stamping,
    ::testing::Values(StrokeCase{{3, 0}, {{0, 0}, {1, 0}, {2, 0}}},              // 0, 1 and 2, not 3
                      StrokeCase{{2.5f, 0}, {{0, 0}, {1, 0}, {2, 0}}},           // k < 2.5
                      StrokeCase{{0, -4}, {{0, -3}, {0, -2}, {0, -1}, {0, 0}}},  // listed bottom row first
                      StrokeCase{{0, 0}, {}},                                    // no distance, no stamp
                      StrokeCase{{0.5f, 0}, {{0, 0}}}));                         // one stamp at the start

TEST_F(Rubbing, EachMoveStampsOnFromWhereTheLastOneEnded) {
  RubbingLayer& layer = show({}, 0);
  const Vec2 start{400.5f, 300.5f};
  down(start);
  move(start + Vec2{2, 0});
  move(start + Vec2{2, 2});
  // The first move stamps 400 and 401 and leaves out its end at 402. The second starts there,
  // stamping rows 300 and 301 and leaving out 302, so the corner pixel is stamped once and no gap
  // is left.
  const Pixels expected = {{400, 300}, {401, 300}, {402, 300}, {402, 301}};
  EXPECT_EQ(clearedAround(layer.texture(), start, 8), expected);
}

TEST_F(Rubbing, ANewTouchStartsItsOwnStroke) {
  RubbingLayer& layer = show({}, 0);
  down({400.5f, 300.5f});
  up({400.5f, 300.5f});
  // Longer than the 0.25 s rest after a release, so the second touch is accepted.
  game.advance(0.5);
  down({410.5f, 300.5f});
  move({411.5f, 300.5f});
  // Nothing between the two touches: the second stroke began where its finger came down.
  const Pixels expected = {{410, 300}};
  EXPECT_EQ(clearedAround(layer.texture(), {405.5f, 300.5f}, 8), expected);
}

// The stroke completes once the checkpoints left are no more than the threshold. With 5 in the
// box, 2 elsewhere and a threshold of 4, three strikes bring 7 down to 4, so the third move
// completes.
struct StrikeCase {
  int inBox;      // checkpoints inside the brush box at the finger
  int elsewhere;  // checkpoints far away, between them in the list
  size_t threshold;
  int movesToComplete;
};

class Striking : public Rubbing, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(Striking, StrikesOneCheckpointPerMoveAndCompletesAtTheThreshold) {
  const StrikeCase& c = GetParam();
  const Vec2 finger{600, 300};
  std::vector<Vec2> checkpoints;
  for (int i = 0; i < std::max(c.inBox, c.elsewhere); ++i) {
    // The x offsets run -4, -2, 0, 2, 4 and y is 3 above the finger, well within the box's 10
    // units to each side. The others stand 500 units to the left, out of its reach.
    if (i < c.inBox) checkpoints.push_back(finger + Vec2{float(i % 5) * 2 - 4, 3});
    if (i < c.elsewhere) checkpoints.push_back({100, float(600 + i)});
  }
  RubbingLayer& layer = show(checkpoints, c.threshold);
  down(finger);
  for (int moves = 1; moves <= c.movesToComplete; ++moves) {
    move(finger);  // no distance: the test still runs
    EXPECT_EQ(layer.strikes, moves);
    EXPECT_EQ(layer.completedTools.size(), moves == c.movesToComplete ? 1u : 0u) << "move " << moves;
  }
  // Completion lets go of the tool: the finger rubs no more, and nothing completes again.
  for (int i = 0; i < 5; ++i) move(finger + Vec2{float(i), 0});
  // In the row with five checkpoints in the box, two are still unstruck here, so a tool still
  // rubbing would raise the count.
  EXPECT_EQ(layer.strikes, c.movesToComplete);
  EXPECT_EQ(layer.completedTools, std::vector<int32_t>{0});
}

INSTANTIATE_TEST_SUITE_P(Lists, Striking,
                         ::testing::Values(StrikeCase{2, 0, 0, 2}, StrikeCase{2, 3, 3, 2},
                                           StrikeCase{5, 2, 4, 3}, StrikeCase{1, 4, 4, 1}));

TEST_F(Rubbing, CompletionStopsTheRubClearsTheTextureBurstsAndSendsTheToolHome) {
  const Vec2 finger{600, 300};
  RubbingLayer& layer = show({finger, {100, 100}}, 1);
  ASSERT_EQ(layer.texture().canvas().pixelAt(512, 384).a, 255);
  down(finger + Vec2{-30, 0});
  // The box around x 585 reaches only to 595, short of the checkpoint at 600. The next move
  // strikes it, leaving one checkpoint, which equals the threshold.
  move(finger + Vec2{-15, 0});  // rubs, strikes nothing
  ASSERT_TRUE(layer.completedTools.empty());
  move(finger);
  ASSERT_EQ(layer.completedTools, std::vector<int32_t>{0});
  const double completedAt = game.time();
  for (Vec2 p : {Vec2{512, 384}, Vec2{313, 235}, Vec2{710, 532}, finger})
    EXPECT_EQ(layer.texture().canvas().pixelAt(int(p.x), int(p.y)).a, 0) << p.x << ", " << p.y;

  std::vector<std::string> events;
  stage::EffectId rub = 0;
  for (const auto& call : game.audio().takeCalls()) {
    if (call.op == stage::AudioOp::Effect) {
      // The sparkle sound is picked at random, so any name with that prefix is reduced to one word
      // that can be compared.
      events.push_back(call.name.rfind("Sparkle ", 0) == 0 ? "sparkle" : call.name);
      if (call.name == "rub.mp3") rub = call.id;
    }
    if (call.op == stage::AudioOp::Stop) events.push_back(call.id == rub ? "stop rub" : "stop other");
  }
  ASSERT_EQ(events.size(), 5u);
  events.pop_back();  // the praise, one of many
  EXPECT_EQ(events, (std::vector<std::string>{"rub.mp3", "stop rub", "PARTICLE1.mp3", "sparkle"}));

  auto* burst = game.findFirst<stage::ParticleEmitter>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->localZOrder(), 100000);
  EXPECT_EQ(burst->position(), kSurfaceAt);

  stage::Node* inHand = game.find("Dot.png").back();
  game.advance(0.15);
  // Half of the 0.3 s trip home has passed, so x should be near (600 + 100) / 2 = 350.
  EXPECT_NEAR(inHand->position().x, (finger.x + kHome.x) / 2, 4);
  game.advance(0.2);
  // On arrival the sprite in hand is put away at kParked, so it is not found at kHome.
  EXPECT_EQ(inHand->position(), kParked);
  ASSERT_EQ(layer.homeAt.size(), 1u);
  EXPECT_NEAR(layer.homeAt[0] - completedAt, 0.3, 1.0 / 60 + 1e-6);
}

TEST_F(Rubbing, TheRubbingSoundStartsAtMostOncePerPauseAndStopsAtRelease) {
  show({}, 0);
  const double start = game.time();
  down({300, 300});
  // 200 moves last about 3.33 s. With a pause of 1.3 s, rubs start near 0.02, 1.32 and 2.62 s, and
  // a fourth would be due only after 3.9 s.
  for (int i = 1; i <= 200; ++i) move({300 + float(i % 7), 300});
  up({300, 300});
  std::vector<double> starts;
  stage::EffectId last = 0;
  bool stopped = false;
  for (const auto& call : game.audio().takeCalls()) {
    if (call.op == stage::AudioOp::Effect) {
      starts.push_back(call.t - start);
      last = call.id;
    }
    // A later stop overwrites the result, so the last stop in the log must carry the id of the
    // last rub started.
    if (call.op == stage::AudioOp::Stop) stopped = call.id == last;
  }
  ASSERT_EQ(starts.size(), 3u);
  const double kFrame = 1.0 / 60;
  EXPECT_NEAR(starts[0], kFrame, 1e-6);
  EXPECT_NEAR(starts[1], kFrame + kPace, kFrame + 1e-6);
  EXPECT_NEAR(starts[2], kFrame + 2 * kPace, kFrame + 1e-6);
  EXPECT_TRUE(stopped) << "the release stops the last rub by its id";
}

TEST_F(Rubbing, ATouchThatBeginsInTheRestAfterAReleaseIsIgnoredWhole) {
  RubbingLayer& layer = show({{400, 300}, {100, 100}}, 0);
  down({200, 200});
  up({200, 200});
  game.advance(0.2);
  down({400, 300});  // within 0.25 s of the release
  move({400, 300});
  game.advance(0.2);
  // The rest is over by now, about 0.4 s after the release, but this touch began during it and so
  // stays ignored until it is lifted.
  move({401, 300});
  up({401, 300});
  EXPECT_EQ(layer.strikes, 0);
  EXPECT_TRUE(clearedAround(layer.texture(), {400.5f, 300.5f}, 3).empty());
  game.advance(0.3);
  down({400, 300});
  move({400, 300});
  EXPECT_EQ(layer.strikes, 1);
}

}  // namespace
}  // namespace game
