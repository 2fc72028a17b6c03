#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "engine/scene/progress_bar.h"
#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

// The face spa played through touches and time: each tool in its turn, what it leaves on the face, the
// bar, the sounds and the pixels.
namespace game::testing {
namespace {

using stage::Vec2;

constexpr const char* kToolPictures[] = {"FStool1.png", "FStool2.png", "FStool3.png", "FStool4.png",
                                         "FStool5.png"};
constexpr int kMask = 0, kShower = 1, kTowel = 2, kTrimmer = 3, kSparkle = 4;
constexpr const char* kDrop = "spa_waterdrops.png";
constexpr const char* kShowerSound = "Shower.mp3";
constexpr const char* kBurstSound = "PARTICLE1.mp3";
constexpr const char* kTapSound = "Tap Button New.mp3";
// Placeholder colours: the mask, the bare face.
constexpr stage::Color4B kMaskColour{0x88, 0xCC, 0x66, 255};
constexpr stage::Color4B kFaceColour{0xF2, 0xC6, 0xA0, 255};
constexpr int kDrops = 24;
constexpr int kBrows = 12;
constexpr int kBurstZ = 100000;

GameFixture::Options screenOf(stage::Size screen) {
  GameFixture::Options options;
  options.screen = screen;
  return options;
}

bool near(stage::Color4B a, stage::Color4B b, int steps) {
  return std::abs(a.r - b.r) <= steps && std::abs(a.g - b.g) <= steps && std::abs(a.b - b.b) <= steps &&
         std::abs(a.a - b.a) <= steps;
}

// Part of a frame: the pixels from (x, y) on, row by row.
struct Picture {
  int x, y, width, height;
  std::vector<stage::Color4B> pixels;
  stage::Color4B at(int column, int row) const { return pixels[size_t(row * width + column)]; }
  // True when the pixel and its eight neighbours look alike: no edge runs through it.
  bool plainAt(int column, int row) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!near(at(column + dx, row + dy), at(column, row), 2)) return false;
      }
    }
    return true;
  }
};

// A child at the face spa: the finger in the layer's coordinates, and what the screen shows.
class Spa {
 public:
  explicit Spa(stage::Size screen = {1024, 768}) : game(screenOf(screen)) {
    game.openActivity(1);
    game.advance(0.6);  // the overlay hears the back key from now on
    game.takeEffects();
  }

  stage::Node* tool(int k) { return game.findOne(kToolPictures[k]); }
  stage::Node* brushBox() { return game.findOne("BurnSprite.png"); }
  stage::Node* face() { return game.findOne("FSbody.png"); }
  std::vector<stage::Node*> drops() { return game.find(kDrop); }
  std::vector<stage::Node*> brows() {
    std::vector<stage::Node*> all;
    for (const char* side : {"FSeyeBro1", "FSeyeBro2"}) {
      for (int i = 1; i <= 6; ++i) all.push_back(game.findOne(side + std::to_string(i) + ".png"));
    }
    return all;
  }
  float percent() { return dynamic_cast<stage::ProgressBar*>(game.findOne("FSPBFrame3.png"))->percentage(); }
  bool barShown() { return game.findOne("FSPBFrame0.png")->isVisible(); }
  int dropsAt(uint8_t opacity) {
    int count = 0;
    for (stage::Node* drop : drops()) count += drop->opacity() == opacity;
    return count;
  }

  void down(Vec2 p) {
    game.down(game.layerToWindow(p));
    finger_ = p;
  }
  void move(Vec2 p) {
    game.frames(1);
    game.move(game.layerToWindow(p));
    finger_ = p;
  }
  void up() {
    game.frames(1);
    game.up(game.layerToWindow(finger_));
  }
  // Puts the finger on tool k and learns where the brush box follows it.
  void take(int k) {
    const Vec2 at = tool(k)->position();
    down(at);
    move(at);
    aim_ = brushBox()->position() - at;
  }
  // Moves the finger so that the brush box stands on `target`.
  void rubAt(Vec2 target) { move(target - aim_); }

  // Scrubs the face row by row, checking `done` after every move; false when it never holds.
  bool scrub(const std::function<bool()>& done) {
    const stage::Rect box = face()->boundingBox();
    for (int pass = 0; pass < 4; ++pass) {
      for (float y = box.minY(); y <= box.maxY(); y += 40) {
        for (float x = box.minX(); x <= box.maxX(); x += 16) {
          move({x, y});
          if (done()) return true;
        }
      }
    }
    return false;
  }
  // Waits until the sparkle of a finished tool has played out.
  void waitForBurst() {
    for (int i = 0; i < 600 && burstShown(); ++i) game.frames(1);
    ASSERT_FALSE(burstShown());
  }
  bool burstShown() {
    for (stage::Node* emitter : game.find("toolCompletemakeup.plist")) {
      if (emitter->localZOrder() == kBurstZ) return true;
    }
    return false;
  }
  bool turnOf(int k) { return tool(k)->opacity() == 255; }
  // Uses tool k as a child would: takes it, scrubs the face until it is done, lets go and waits for the
  // next tool's turn and for the bar to go.
  void use(int k) {
    take(k);
    ASSERT_TRUE(scrub([&] { return !turnOf(k); })) << "tool " << k << " never finished";
    up();
    if (k == kSparkle) return;
    for (int i = 0; i < 180 && !(turnOf(k + 1) && !barShown()); ++i) game.frames(1);
    ASSERT_TRUE(turnOf(k + 1)) << "tool " << k + 1 << " never got its turn";
    ASSERT_FALSE(barShown());
  }
  void useUpTo(int k) {
    for (int i = 0; i < k; ++i) use(i);
  }

  // The frame's pixels over the face, in the window.
  Picture faceArea() {
    const stage::Canvas& frame = game.host().drawFrame();
    const stage::Rect box = face()->boundingBox();
    const Vec2 from = game.layerToWindow(box.origin);
    const Vec2 to = game.layerToWindow(box.origin + Vec2{box.size.width, box.size.height});
    Picture picture{int(from.x), int(from.y), int(to.x) - int(from.x), int(to.y) - int(from.y), {}};
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x)
        picture.pixels.push_back(frame.pixelAt(picture.x + x, picture.y + y));
    }
    return picture;
  }
  stage::Color4B pixelAt(Vec2 layerPoint) {
    const Vec2 p = game.layerToWindow(layerPoint);
    return game.pixel(int(p.x), int(p.y));
  }

  GameFixture game;

 private:
  Vec2 finger_;
  Vec2 aim_;
};

int count(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

TEST(FaceSpa, OnlyTheToolWhoseTurnItIsCanBeTaken) {
  Spa spa;
  const Vec2 parked{999999, 999999};
  for (int k : {kShower, kTowel, kTrimmer, kSparkle}) {
    spa.take(k);
    spa.up();
    EXPECT_EQ(count(spa.game.takeEffects(), kTapSound), 0) << "tool " << k;
    EXPECT_FALSE(spa.barShown()) << "tool " << k;
  }
  for (stage::Node* inHand : spa.game.find("FSuse2.png")) EXPECT_EQ(inHand->position(), parked);
  spa.game.advance(0.3);
  const Vec2 at = spa.tool(kMask)->position();
  spa.down(at);
  EXPECT_EQ(count(spa.game.takeEffects(), kTapSound), 1);
  EXPECT_TRUE(spa.barShown());
  EXPECT_EQ(spa.percent(), 0);
  EXPECT_EQ(spa.game.find("FSuseHand.png").front()->position(), at + Vec2(0, 70));
}

TEST(FaceSpa, TheMaskIsDoneAtItsNineteenthCheckpointWithTheBarGrowingFourAtATime) {
  Spa spa;
  spa.take(kMask);
  float before = spa.percent();
  float lastBeforeFull = -1;
  int bursts = 0;
  ASSERT_TRUE(spa.scrub([&] {
    const float now = spa.percent();
    bursts += count(spa.game.takeEffects(), kBurstSound);
    if (now == 100) {
      lastBeforeFull = before;
      EXPECT_EQ(bursts, 1) << "the burst plays on the completing move";
      return true;
    }
    EXPECT_TRUE(now == before || now == before + 4) << before << " -> " << now;
    EXPECT_EQ(bursts, 0);
    before = now;
    return false;
  }));
  EXPECT_EQ(lastBeforeFull, 72) << "18 struck before the one that completes";
  spa.up();
  spa.game.advance(0.65);
  EXPECT_FALSE(spa.barShown());
  // The texture is clear: the whole mask shows, even where the hand never passed.
  spa.waitForBurst();
  EXPECT_TRUE(near(spa.pixelAt({512, 390}), kMaskColour, 2));
}

TEST(FaceSpa, TheHandShowsTheMaskWhereItPassesAndTheShowerTheBareFace) {
  Spa spa;
  const Vec2 onPath{515, 150}, elsewhere{515, 385};
  spa.take(kMask);
  spa.rubAt({430, 150});
  for (float x = 430; x <= 600; x += 10) spa.rubAt({x, 150});
  spa.up();
  EXPECT_TRUE(near(spa.pixelAt(onPath), kMaskColour, 2));
  EXPECT_TRUE(near(spa.pixelAt(elsewhere), kFaceColour, 2)) << "the mask still lies under the face's copy";

  spa.game.advance(0.3);
  spa.use(kMask);
  spa.waitForBurst();
  spa.take(kShower);
  for (float x = 430; x <= 600; x += 10) spa.rubAt({x, 150});
  spa.up();  // the spray goes with the shower
  EXPECT_TRUE(near(spa.pixelAt(onPath), kFaceColour, 2));
  EXPECT_TRUE(near(spa.pixelAt(elsewhere), kMaskColour, 2));
}

TEST(FaceSpa, LettingGoKeepsTheWorkDoneAndTakingTheToolAgainBakesNothing) {
  Spa spa;
  const Vec2 onPath{515, 150};
  spa.take(kMask);
  for (float x = 430; x <= 600; x += 10) spa.rubAt({x, 150});
  const float done = spa.percent();
  ASSERT_GT(done, 0);
  spa.up();
  spa.game.advance(0.3);
  spa.take(kMask);
  EXPECT_TRUE(near(spa.pixelAt(onPath), kMaskColour, 2)) << "baked again over the work done";
  EXPECT_EQ(spa.percent(), done);
  // The checkpoints struck stay struck: the rest still completes at the nineteenth.
  float before = done;
  ASSERT_TRUE(spa.scrub([&] {
    if (spa.percent() == 100) return true;
    before = spa.percent();
    return false;
  }));
  EXPECT_EQ(before, 72);
}

TEST(FaceSpa, AGrabOfTheFinishedMaskToolOnItsWayHomeTakesNothing) {
  Spa spa;
  spa.take(kMask);
  ASSERT_TRUE(spa.scrub([&] { return spa.percent() == 100; }));
  spa.up();
  spa.game.takeEffects();
  spa.take(kMask);  // within the 0.3 s flight
  for (float x = 430; x <= 600; x += 10) spa.rubAt({x, 250});
  spa.up();
  const std::vector<std::string> effects = spa.game.takeEffects();
  EXPECT_EQ(count(effects, kTapSound), 0);
  EXPECT_EQ(count(effects, kBurstSound), 0);
  spa.waitForBurst();
  EXPECT_TRUE(near(spa.pixelAt({515, 385}), kMaskColour, 2)) << "the face was baked over the mask again";
  spa.game.advance(0.4);
  EXPECT_EQ(spa.tool(kMask)->opacity(), 150);
  EXPECT_EQ(spa.tool(kShower)->opacity(), 255);
}

TEST(FaceSpa, TheShowerRevealsAtMostOneDropAMoveAndEveryDropWhenItIsDone) {
  Spa spa;
  spa.use(kMask);
  spa.take(kShower);
  int shown = spa.dropsAt(255);
  EXPECT_EQ(shown, 0);
  int revealedByMoves = 0;
  ASSERT_TRUE(spa.scrub([&] {
    const int now = spa.dropsAt(255);
    if (spa.percent() == 100) return true;
    EXPECT_LE(now - shown, 1);
    revealedByMoves = shown = now;
    return false;
  }));
  EXPECT_LT(revealedByMoves, kDrops);
  EXPECT_EQ(spa.dropsAt(255), kDrops);
}

struct DryingCase {
  int tool;
  bool dropsSeen;
};

class Drying : public ::testing::TestWithParam<DryingCase> {};

TEST_P(Drying, IsDoneWhenTwentyTwoOfTheTwentyFourDropsAreDry) {
  Spa spa;
  const int k = GetParam().tool;
  spa.useUpTo(k);
  ASSERT_EQ(spa.dropsAt(255), kDrops);
  for (stage::Node* drop : spa.drops()) EXPECT_EQ(drop->isVisible(), GetParam().dropsSeen);
  spa.take(k);
  int left = kDrops, dried = 0;
  ASSERT_TRUE(spa.scrub([&] {
    const int now = spa.dropsAt(255);
    if (spa.percent() == 100) {
      EXPECT_EQ(left, 3) << "the last drop dried leaves two";
      ++dried;
      return true;
    }
    EXPECT_LE(left - now, 1) << "one drop a move";
    dried += left - now;
    left = now;
    EXPECT_EQ(spa.percent(), 3 * dried);
    return false;
  }));
  EXPECT_EQ(dried, 22);
  EXPECT_EQ(spa.dropsAt(255), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, Drying,
                         ::testing::Values(DryingCase{kTowel, true}, DryingCase{kSparkle, false}),
                         [](const auto& info) {
                           return info.param.tool == kTowel ? "Towel" : "SparklingHand";
                         });

TEST(FaceSpa, ACutBrowNeverCountsAgainAndTheTwelfthFinishesTheTrimmer) {
  Spa spa;
  spa.useUpTo(kTrimmer);
  spa.take(kTrimmer);
  int cuts = 0;
  auto removed = [&] {
    int n = 0;
    for (stage::Node* brow : spa.brows()) n += brow->opacity() != 255;
    return n;
  };
  auto check = [&] {
    cuts += count(spa.game.takeEffects(), "NailCutter.mp3");
    EXPECT_EQ(cuts, removed());
    if (cuts < kBrows) {
      EXPECT_EQ(spa.percent(), 8 * cuts);
    }
  };
  const Vec2 first = spa.brows().front()->position();
  for (int i = 0; i < 10; ++i) {  // cut brows stay in the box while they hop away
    spa.rubAt(first);
    check();
  }
  ASSERT_LT(cuts, kBrows);
  for (stage::Node* brow : spa.brows()) {
    for (int tries = 0; brow->opacity() == 255 && tries < 5; ++tries) {
      ASSERT_LT(spa.percent(), 100) << "done before the twelfth";
      spa.rubAt(brow->position());
      check();
    }
  }
  EXPECT_EQ(cuts, kBrows);
  EXPECT_EQ(spa.percent(), 100);
  spa.game.advance(1.5);
  for (stage::Node* brow : spa.brows()) EXPECT_LT(brow->position().y, 0) << "cut brows fall off the face";
}

class Baking : public ::testing::TestWithParam<stage::Size> {};

// What the hand or the shower will rub is baked when the tool is taken; the screen must not change.
TEST_P(Baking, LeavesTheFaceAsItWasOnScreen) {
  Spa spa(GetParam());
  for (int k : {kMask, kShower}) {
    if (k == kShower) {
      spa.use(kMask);
      spa.waitForBurst();
    }
    const Picture before = spa.faceArea();
    spa.down(spa.tool(k)->position());
    const Picture after = spa.faceArea();
    // Edges differ a little, drawn once to the screen or twice through the texture; elsewhere the
    // texture must look exactly like what it covers.
    int compared = 0, changed = 0;
    for (int row = 1; row + 1 < before.height; ++row) {
      for (int column = 1; column + 1 < before.width; ++column) {
        if (!before.plainAt(column, row)) continue;
        ++compared;
        if (near(before.at(column, row), after.at(column, row), 2)) continue;
        if (++changed <= 5)
          ADD_FAILURE() << "tool " << k << ": pixel (" << before.x + column << ", " << before.y + row
                        << ") changed";
      }
    }
    EXPECT_EQ(changed, 0) << "tool " << k;
    EXPECT_GT(compared, before.width * before.height * 4 / 5) << "tool " << k;
    spa.up();
    spa.game.advance(0.3);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Baking, ::testing::Values(stage::Size{1024, 768}, stage::Size{1280, 1024}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.width)) + "x" +
                                  std::to_string(int(info.param.height));
                         });

// The shower's loop, as the audio engine hears it: started looping at each pick-up and stopped by its
// own id; never two at once.
class ShowerLoops {
 public:
  void hear(const std::vector<stage::AudioCall>& calls) {
    for (const stage::AudioCall& call : calls) {
      if (call.op == stage::AudioOp::Effect && call.name == kShowerSound) {
        EXPECT_TRUE(call.loop);
        playing.insert(call.id);
        ++started;
        EXPECT_LE(playing.size(), 1u) << "two showers at once";
      }
      if (call.op == stage::AudioOp::Stop) playing.erase(call.id);
      if (call.op == stage::AudioOp::StopAll) playing.clear();
    }
  }
  std::set<stage::EffectId> playing;
  int started = 0;
};

TEST(FaceSpa, TheShowerLoopsFromPickUpUntilEachReleaseOrItsCompletionEvenThroughThePopup) {
  Spa spa;
  spa.use(kMask);
  ShowerLoops shower;
  shower.hear(spa.game.audio().takeCalls());
  auto hear = [&] { shower.hear(spa.game.audio().takeCalls()); };

  spa.take(kShower);
  hear();
  EXPECT_EQ(shower.started, 1);
  EXPECT_EQ(shower.playing.size(), 1u);
  spa.rubAt({512, 300});
  spa.up();
  hear();
  EXPECT_TRUE(shower.playing.empty()) << "let go";

  // The release goes unheard while the popup is open; the next pick-up must not add a second shower.
  spa.game.advance(0.3);
  spa.take(kShower);
  spa.game.back();
  spa.up();
  spa.game.frames(1);
  spa.game.back();
  spa.game.advance(0.3);
  hear();
  ASSERT_EQ(spa.game.find("ExitYesBtn.png").size(), 0u) << "the popup stayed open";
  EXPECT_EQ(shower.playing.size(), 1u) << "still held when the popup closed";
  spa.take(kShower);
  hear();
  EXPECT_EQ(shower.started, 3);
  spa.up();
  hear();
  EXPECT_TRUE(shower.playing.empty()) << "let go after the popup";

  spa.game.advance(0.3);
  spa.take(kShower);
  ASSERT_TRUE(spa.scrub([&] { return spa.percent() == 100; }));
  hear();
  EXPECT_TRUE(shower.playing.empty()) << "done";
  spa.up();
}

TEST(FaceSpa, DropsSwellAndRunDownTheFaceOverAndOver) {
  Spa spa;
  spa.useUpTo(kTowel);
  struct Track {
    float x, highest, lowest, largest = 0;
    int runs = 0;
  };
  std::vector<Track> tracks;
  for (stage::Node* drop : spa.drops())
    tracks.push_back({drop->position().x, drop->position().y, drop->position().y});
  for (int frame = 0; frame < 10 * 60; ++frame) {
    const std::vector<stage::Node*> drops = spa.drops();
    std::vector<float> scales;
    for (stage::Node* drop : drops) scales.push_back(drop->scaleX());
    spa.game.frames(1);
    for (size_t i = 0; i < drops.size(); ++i) {
      Track& t = tracks[i];
      EXPECT_EQ(drops[i]->position().x, t.x);
      t.highest = std::max(t.highest, drops[i]->position().y);
      t.lowest = std::min(t.lowest, drops[i]->position().y);
      t.largest = std::max(t.largest, drops[i]->scaleX());
      t.runs += scales[i] > 0 && drops[i]->scaleX() == 0;
    }
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    // Frames see the run down to within one frame of its end.
    EXPECT_NEAR(tracks[i].highest - tracks[i].lowest, 15, 0.26f) << "drop " << i;
    EXPECT_GE(tracks[i].largest, 0.7f) << "drop " << i;
    EXPECT_LE(tracks[i].largest, 1.0f) << "drop " << i;
    EXPECT_GE(tracks[i].runs, 2) << "drop " << i << " ran too rarely";  // one run lasts at most 5.3 s
  }
}

// From the level map to the next level, the way a child plays: each tool dragged from the column and
// scrubbed over the face until the bar is full.
TEST(FaceSpa, AChildPlaysFromTheLevelMapToTheNextLevel) {
  Spa spa;
  FixtureScreen child(spa.game);
  EXPECT_EQ(spa.game.sceneName(), "FaceSpa");
  ASSERT_TRUE(playFaceSpa(child));
  spa.game.advance(1.5);
  std::vector<std::string> effects = spa.game.takeEffects();
  EXPECT_EQ(count(effects, "cheer 2.mp3"), 1);
  for (int k = kMask; k <= kSparkle; ++k) {
    EXPECT_NE(spa.tool(k)->opacity(), 255) << "tool " << k << " could be taken again";
    EXPECT_GT(spa.game.layerToWindow(spa.tool(k)->position()).x, 1024) << "tool " << k << " still on screen";
  }
  stage::Node* next = spa.game.findOne("uiNext.png");
  ASSERT_NE(next, nullptr);
  EXPECT_GT(next->scaleX(), 0.5f);
  spa.game.tapNode(*next);
  spa.game.advance(0.5);
  EXPECT_EQ(spa.game.sceneName(), "Loading");
  spa.game.advance(4.1);
  EXPECT_EQ(spa.game.sceneName(), activityScene(2));
  EXPECT_EQ(ViewNo, 2);
}

}  // namespace
}  // namespace game::testing
