#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "engine/base/vec2.h"
#include "engine/scene/node.h"
#include "game/app/helpers.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_assets.h"
#include "tests/support/test_paths.h"

namespace stage {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace stage

// Level 6 as a child plays it, in the kitchen layer's own coordinates, built from touches and time only.
namespace game::testing {

inline constexpr double kFrame = 1.0 / 60;

// Where things stand in the kitchen layer (the hint hand shows the child the same places).
inline constexpr stage::Vec2 kKnob{536, 152};
inline constexpr stage::Vec2 kPourPoint{535, 384};
inline constexpr stage::Vec2 kServingPan{780, 238};
inline constexpr stage::Vec2 kFrost{781, 318};
inline constexpr stage::Vec2 kFridgeDoor{871, 305};
// How a carried copy hangs from the finger once it moves, and when it is first picked.
inline constexpr stage::Vec2 kPourHold{0, 20};
inline constexpr stage::Vec2 kHeavyHold{-100, 100};
inline constexpr stage::Vec2 kPickLift{0, 60};
// The frost's checkpoints in the order the towel strikes them.
inline constexpr stage::Vec2 kFrostCheckpoints[] = {
    {618, 409}, {662, 387}, {732, 355}, {792, 324}, {835, 300}, {869, 267}, {920, 227},
    {638, 224}, {690, 253}, {736, 290}, {800, 323}, {863, 352}, {918, 401}, {685, 417},
    {791, 415}, {852, 413}, {935, 339}, {898, 319}, {932, 269}, {707, 224}, {780, 254},
    {859, 223}, {624, 351}, {692, 323}, {692, 323}, {640, 281},
};

// Frames pass until `done` holds; false if it does not within `seconds`.
inline bool advanceUntil(GameFixture& game, const std::function<bool()>& done, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    game.frames(1);
  }
  return done();
}

// Points that went through a touch (window coordinates and back into the scaled layer) come out a
// rounding away from where they were aimed.
inline bool closeTo(stage::Vec2 a, stage::Vec2 b) { return a.distance(b) < 0.01f; }

inline constexpr const char* kTapSound = "Tap Button New.mp3";

// What the kitchen waits for from the child, in the order the child meets it.
enum class Stage {
  Opened,    // the first second: nothing answers
  Knob,      // the stove knob answers (off)
  Jug,       // the jug is home
  Sugar,     // the sugar is home
  Colour1,   // the five bottles are home, none poured
  Colour2,   // one colour is in
  Colour3,   // two colours are in
  Spoon,     // three colours are in, the spoon is home
  StoveOff,  // the stirred candy is done, the knob answers (on)
  Pan,       // the pan can be carried
  Fridge,    // the fridge stands in place, closed
  Tray,      // the door is open
  Door,      // the tray is in, the door can be closed
  Towel,     // the frost is baked and the towel is home
  Done,      // the Next button shows
};

// What the child does at each stage, and how long the kitchen then takes to be ready for the next.
struct StageStep {
  Stage stage;
  double settle;
};
inline constexpr StageStep kStageSteps[] = {
    {Stage::Opened, 1},    {Stage::Knob, 1.3},    {Stage::Jug, 5.8},     {Stage::Sugar, 4.7},
    {Stage::Colour1, 4.3}, {Stage::Colour2, 4.3}, {Stage::Colour3, 6.6}, {Stage::Spoon, 5},
    {Stage::StoveOff, 0},  {Stage::Pan, 8.4},     {Stage::Fridge, 0},    {Stage::Tray, 0},
    {Stage::Door, 8.3},    {Stage::Towel, 5.3},
};

// The kitchen opened from the level map; `pack`, when given, lies over the placeholder pack.
class Kitchen {
 public:
  explicit Kitchen(GameFixture::Options options = {}, const stage::testing::TempAssets* pack = nullptr)
      : game(options) {
    if (pack) game.host().engine().files().setRoots({pack->dir(), stage::testing::assetPackDir()});
    game.openLevelMap();
    game.tapNode(*game.findOne("Level6.png"));
    EXPECT_TRUE(advanceUntil([&] { return game.sceneName() == "CandyMaking"; }, 2)) << "level 6 did not open";
    openedAt_ = game.time();
    game.audio().takeCalls();
  }

  // The time the kitchen's scene began.
  double openedAt() const { return openedAt_; }
  Stage stage() const { return stage_; }
  // Plays on as a child would until `stage` is reached (nothing if it is reached already).
  void playTo(Stage stage) {
    while (stage_ < stage && !::testing::Test::HasFatalFailure()) {
      const double at = act();
      game.advance(at + kStageSteps[int(stage_)].settle + 2 * kFrame - game.time());
      stage_ = Stage(int(stage_) + 1);
    }
  }
  // Does what the child does at the present stage, without waiting for what follows; returns the time of
  // the decisive touch (the tap, or the move that drops the tool). The test then says which stage it
  // has reached.
  double act() {
    switch (stage_) {
      case Stage::Opened:
        return openedAt_;
      case Stage::Knob:
      case Stage::StoveOff:
        return tapAt(kKnob);
      case Stage::Jug:
        return carry("CMjug.png", kPourHold, kPourPoint);
      case Stage::Sugar:
        return carry("CMsuger.png", kPourHold, kPourPoint);
      case Stage::Colour1:
        return carry(bottle(1), kPourHold, kPourPoint);
      case Stage::Colour2:
        return carry(bottle(3), kPourHold, kPourPoint);
      case Stage::Colour3:
        return carry(bottle(5), kPourHold, kPourPoint);
      case Stage::Spoon:
        return carry("CMspoon.png", kPourHold, kPourPoint);
      case Stage::Pan:
        return carry("CMpan.png", kHeavyHold, kServingPan);
      case Stage::Fridge:
        return tapAt(kFrost);
      case Stage::Tray:
        return carry("CMtray.png", kHeavyHold, kFrost);
      case Stage::Door:
        return tapAt(kFridgeDoor);
      case Stage::Towel:
        rub(std::size(kFrostCheckpoints) - 2);
        return game.time();
      case Stage::Done:
        break;
    }
    return game.time();
  }
  // The test's own touches brought the kitchen to `stage`.
  void reached(Stage stage) { stage_ = stage; }

  // The tool made from `picture` (the first node of it) and its drag copy (the last node of the copy's
  // picture, which differs for the towel and the spoon).
  stage::Node* tool(const std::string& picture) { return game.find(picture).front(); }
  stage::Node* copy(const std::string& picture) {
    if (picture == "CMtowel.png") return game.findOne("CMtowelUse.png");
    if (picture == "CMspoon.png") return game.findOne("CMspoonUse.png");
    return game.find(picture).back();
  }
  static std::string bottle(int n) { return "CMcolorBottle" + std::to_string(n) + ".png"; }
  stage::Node* hint() { return game.findOne("commonHint.png"); }
  // The hand shows on the glass (it waits visible far off screen until its first hint).
  bool hintShown() {
    const stage::Vec2 at = tools::worldPosition(*hint());
    return tools::isShown(*hint()) && at.x >= 0 && at.x <= 1024 && at.y >= 0 && at.y <= 768;
  }
  // Names of the effects played since the last call (this empties the audio log).
  std::vector<std::string> effects() { return game.takeEffects(); }
  // Every audio call since the kitchen opened or effects() last emptied the log.
  const std::vector<stage::AudioCall>& sounds() { return game.audio().calls(); }

  // One finger at points of the kitchen layer; a move or an up lets a frame pass first.
  void down(stage::Vec2 p) { game.down(game.layerToWindow(p)); }
  void move(stage::Vec2 p) {
    game.frames(1);
    game.move(game.layerToWindow(p));
  }
  void up(stage::Vec2 p) {
    game.frames(1);
    game.up(game.layerToWindow(p));
  }
  void tap(stage::Vec2 p) { game.tapLayer(p); }
  // Picks the tool made from `picture` at its place and drags it in ten moves until its copy, hanging by
  // `hold`, stands at `to`; lifts the finger unless `lift` is false. Returns the time of the move after
  // which the copy was put away (the drop), or -1.
  double carry(const std::string& picture, stage::Vec2 hold, stage::Vec2 to, bool lift = true) {
    stage::Node* carried = copy(picture);
    const stage::Vec2 from = tool(picture)->position();
    const stage::Vec2 finger = to - hold;
    down(from);
    double droppedAt = -1;
    constexpr int kMoves = 10;
    for (int i = 1; i <= kMoves; ++i) {
      move(from + (finger - from) * (float(i) / kMoves));
      if (droppedAt < 0 && carried->position() == kParked) droppedAt = game.time();
    }
    if (lift) up(finger);
    return droppedAt;
  }
  double tapAt(stage::Vec2 p) {
    tap(p);
    return game.time();
  }
  // Picks the towel up and puts the brush on each of the first `count` checkpoints in turn, one move
  // each; lifts the finger unless `lift` is false.
  void rub(size_t count, bool lift = true) {
    const stage::Vec2 home = tool("CMtowel.png")->position();
    down(home);
    stage::Vec2 finger = home;
    for (size_t i = 0; i < count; ++i) move(finger = kFrostCheckpoints[i] - kPickLift);
    if (lift) up(finger);
  }

  bool advanceUntil(const std::function<bool()>& done, double seconds) {
    return testing::advanceUntil(game, done, seconds);
  }

  GameFixture game;

 private:
  double openedAt_ = 0;
  Stage stage_ = Stage::Opened;
};

}  // namespace game::testing
