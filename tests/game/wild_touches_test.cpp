#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/globals.h"
#include "tests/support/game_fixture.h"
#include "tools/common/scene_inspector.h"

// A child let loose on the whole game: a seeded storm of taps, drags, stray fingers, back keys and trips
// to the background, with what a player or the platform sees checked after every event.
namespace game::testing {
namespace {

constexpr uint64_t kSeeds[] = {1, 2, 3, 5, 8, 13, 21, 34};
constexpr int kEventsPerSeed = 400;
// Device screens taken in turn by the seeds: 4:3, 5:4 (layers squeezed vertically), 16:9.
constexpr stage::Size kDeviceScreens[] = {{1024, 768}, {1280, 1024}, {1920, 1080}};

// Every screen the game may show; activities that are not built yet show the stand-in.
constexpr std::string_view kScreens[] = {
    "MainScreen",  "LevelScreen",   "Loading",       "StandInActivity", "FaceSpa",         "MakeUp",
    "GirlDressup", "TruckCleaning", "VanDecoration", "CandyMaking",     "CandyDecoration", "EatingView",
};
// What a child is drawn to: everything that looks pressable on some screen (of the item pickers, a few
// category buttons, thumbnails and the page arrows; of the truck, its tools).
constexpr std::string_view kButtons[] = {
    "MainPlay.png",     "uiHome.png",       "uiMore.png",      "uiLevel.png",   "uiNext.png",
    "ExitYesBtn.png",   "ExitNoBtn.png",    "ExitMoreBtn.png", "Level1.png",    "Level2.png",
    "Level3.png",       "Level4.png",       "Level5.png",      "Level6.png",    "Level7.png",
    "Level8.png",       "BurnSprite.png",   "MVBtn2.png",      "MVBtn4.png",    "MVthumb13.png",
    "MVthumb43.png",    "DVbtn2.png",       "DVbtn5.png",      "DVthumb14.png", "DVthumb17.png",
    "DVthumb52.png",    "DVleft.png",       "DVright.png",     "CandyBtn3.png", "CandyBtn5.png",
    "CandyThumb14.png", "CandyThumb31.png", "VanBtn2.png",     "VanBtn3.png",   "VanThumb14.png",
    "VanThumb25.png",   "TCtool1.png",      "TCtool2.png",     "TCtool3.png",   "TCPtool1.png",
    "TCPtool2.png",
};
// Fingers well off the glass, on its very edges, and at the ends of the float range.
constexpr stage::Vec2 kFarPoints[] = {
    {-1e6f, -1e6f}, {1e9f, 384}, {512, -5000}, {0, 0}, {1024, 768}, {3e38f, 3e38f}, {-3e38f, 0}, {512, 1e7f},
};
// Buttons that dip when pressed and must come back to their full size (the level button may also be gone).
constexpr std::string_view kPressedButtons[] = {
    "MainPlay.png",   "uiHome.png",       "uiMore.png",      "uiLevel.png",
    "ExitYesBtn.png", "ExitNoBtn.png",    "ExitMoreBtn.png", "MVBtn4.png",
    "MVthumb43.png",  "DVbtn2.png",       "DVthumb14.png",   "DVright.png",
    "CandyBtn3.png",  "CandyThumb31.png", "VanBtn2.png",     "VanThumb25.png"};
constexpr int32_t kSceneCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 100};

// No screen holds anywhere near this many nodes; more means something piles up.
constexpr size_t kMostNodes = 1500;
// The loading screen moves on after 4 s, a fade lasts at most 1 s.
constexpr double kLongestLoading = 4.5;
constexpr double kLongestFade = 1.5;
constexpr double kFrame = 1.0 / 60;

bool knownScreen(std::string_view name) {
  return std::find(std::begin(kScreens), std::end(kScreens), name) != std::end(kScreens);
}

bool activity(std::string_view name) {
  return knownScreen(name) && name != "MainScreen" && name != "LevelScreen" && name != "Loading";
}

class WildChild {
 public:
  explicit WildChild(uint64_t seed) : game_(options(seed)), random_(seed) {}

  // Plays `events` random events, checking after each; false once something is wrong.
  bool play(int events) {
    for (int i = 0; i < events && !ended(); ++i) {
      oneEvent();
      const int settle = pick(0, 2);
      passFrames(settle);
      if (!check()) return false;
    }
    return true;
  }

  // A parent's way out: bring the app back, lift the finger, wait, close popups, leave activities. Then
  // the screen reached must still answer its main button.
  void recover() {
    game_.foreground();
    game_.up(kFarPoints[0]);
    for (int attempt = 0; attempt < 6 && !ended(); ++attempt) {
      passTime(1.2);
      const std::string name = game_.sceneName();
      if (popupCount() > 0) {
        game_.back();
      } else if (name == "Loading") {
        passTime(kLongestLoading);
      } else if (activity(name)) {
        game_.back();
        passFrames(1);
        if (stage::Node* yes = onlyNode("ExitYesBtn.png")) game_.tapNode(*yes);
      } else if ((name == "MainScreen" || name == "LevelScreen") && !game_.director().inTransition()) {
        answersItsButton(name);
        return;
      }
    }
    if (ended()) return;
    ADD_FAILURE() << "stuck on " << game_.sceneName() << " with " << popupCount() << " popups" << trail();
  }

  std::string trail() const {
    std::ostringstream out;
    out << "\n  last events:";
    for (const std::string& line : trail_) out << "\n    " << line;
    return out.str();
  }

 private:
  static GameFixture::Options options(uint64_t seed) {
    GameFixture::Options o;
    o.seed = seed;
    o.screen = kDeviceScreens[seed % std::size(kDeviceScreens)];
    return o;
  }

  bool ended() { return game_.director().isEnded(); }

  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  float pickFloat(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }

  void note(std::string line) {
    std::ostringstream out;
    out << "t=" << game_.time() << " " << game_.sceneName() << ": " << line;
    trail_.push_back(out.str());
    if (trail_.size() > 16) trail_.pop_front();
  }

  std::vector<stage::Node*> nodes() {
    stage::Scene* scene = game_.director().runningScene();
    return scene ? tools::nodesInDrawingOrder(*scene) : std::vector<stage::Node*>{};
  }

  stage::Node* onlyNode(std::string_view picture) {
    const auto found = game_.find(picture);
    return found.size() == 1 ? found.front() : nullptr;
  }

  int popupCount() {
    int count = 0;
    for (stage::Node* node : nodes()) count += tools::gameClassOf(*node) == "AlertPopup";
    return count;
  }

  // A point a child would touch: mostly on something pressable, sometimes on anything drawn, sometimes
  // anywhere or far away.
  stage::Vec2 target() {
    const int roll = pick(0, 99);
    std::vector<stage::Node*> candidates;
    if (roll < 85) {
      for (stage::Node* node : nodes()) {
        const std::string picture = tools::pictureOf(*node);
        if (picture.empty() || !tools::isShown(*node)) continue;
        const bool button =
            std::find(std::begin(kButtons), std::end(kButtons), picture) != std::end(kButtons);
        if (button || roll >= 70) candidates.push_back(node);
      }
    }
    if (!candidates.empty()) {
      const stage::Rect box = tools::worldBox(*candidates[pick(0, int(candidates.size()) - 1)]);
      return {box.minX() + box.size.width * pickFloat(0, 1), box.minY() + box.size.height * pickFloat(0, 1)};
    }
    if (roll < 95) return {pickFloat(-200, 1224), pickFloat(-200, 968)};
    return kFarPoints[pick(0, int(std::size(kFarPoints)) - 1)];
  }

  static std::string at(stage::Vec2 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
  }

  void oneEvent() {
    const int roll = pick(0, 99);
    if (game_.host().inBackground() && roll < 40) {
      note("foreground");
      game_.foreground();
    } else if (roll < 30) {
      const stage::Vec2 p = target();
      note("tap " + at(p));
      game_.tap(p);
    } else if (roll < 40) {
      const stage::Vec2 p = target();
      note("down " + at(p));
      game_.down(p);
    } else if (roll < 48) {
      const stage::Vec2 p = target();
      note("move " + at(p));
      game_.move(p);
    } else if (roll < 56) {
      const stage::Vec2 p = target();
      note("up " + at(p));
      game_.up(p);
    } else if (roll < 64) {
      const stage::Vec2 from = target();
      const stage::Vec2 to = target();
      const int steps = pick(1, 6);
      note("drag " + at(from) + " -> " + at(to) + " in " + std::to_string(steps));
      game_.down(from);
      for (int i = 1; i <= steps; ++i) {
        passFrames(1);
        game_.move(from + (to - from) * (float(i) / float(steps)));
      }
      passFrames(1);
      game_.up(to);
    } else if (roll < 73) {
      const int presses = pick(1, 4);
      const int gap = pick(0, 1);
      note("back x" + std::to_string(presses) + " gap " + std::to_string(gap));
      for (int i = 0; i < presses; ++i) {
        game_.back();
        passFrames(gap);
      }
    } else if (roll < 76) {
      note("other key");
      game_.otherKey();
    } else if (roll < 80) {
      note("background");
      game_.background();
    } else if (roll < 81) {
      note("look");
      game_.host().drawFrame();
    } else if (roll < 92) {
      const int frames = pick(1, 12);
      note("wait " + std::to_string(frames) + " frames");
      passFrames(frames);
    } else {
      const double seconds = pickFloat(0.5f, 5);
      note("wait " + std::to_string(seconds) + " s");
      passTime(seconds);
    }
  }

  void passFrames(int frames) {
    for (int i = 0; i < frames && !ended(); ++i) {
      game_.frames(1);
      track();
    }
  }

  void passTime(double seconds) { passFrames(int(seconds / kFrame + 0.5)); }

  // Follows the running scene and how long it has been showing in the foreground, frame by frame.
  void track() {
    stage::Scene* scene = game_.director().runningScene();
    if (scene != shownScene_) {
      shownScene_ = scene;
      shownFor_ = 0;
      fadeFor_ = 0;
    } else if (!game_.host().inBackground()) {
      shownFor_ += kFrame;
      if (game_.director().inTransition()) fadeFor_ += kFrame;
    }
  }

  // Reads the ad and audio logs into the banner and looping-effect state, then checks what shows.
  bool check() {
    if (ended()) return true;
    for (const std::string& method : game_.takeAdMethods()) {
      note("  ad " + method);
      if (method == "bannerAdTop") rectangleShown_ = false;
      if (method == "showRectangleBanner") rectangleShown_ = true;
    }
    const bool background = game_.host().inBackground();
    for (const stage::AudioCall& call : game_.audio().takeCalls()) {
      if (call.op == stage::AudioOp::Effect) {
        EXPECT_FALSE(background) << "effect " << call.name << " started in the background";
        if (call.loop) looping_.insert(call.id);
      }
      if (call.op == stage::AudioOp::Stop) looping_.erase(call.id);
      if (call.op == stage::AudioOp::StopAll) looping_.clear();
      if (call.op == stage::AudioOp::PauseAll || call.op == stage::AudioOp::MusicPause)
        paused_.insert(call.op);
      if (call.op == stage::AudioOp::ResumeAll) paused_.erase(stage::AudioOp::PauseAll);
      if (call.op == stage::AudioOp::MusicResume) paused_.erase(stage::AudioOp::MusicPause);
    }
    if (!background) {
      EXPECT_TRUE(paused_.empty()) << "sound stays paused in the foreground";
    }

    const std::string name = game_.sceneName();
    EXPECT_TRUE(knownScreen(name)) << "unknown screen '" << name << "'";
    const int popups = popupCount();
    EXPECT_LE(popups, 1) << "exit popups open at once";
    // Yes brings the top banner back just before the scene it asks for replaces the popup's.
    if (popups > 0 && !rectangleShown_) {
      passFrames(1);
      EXPECT_EQ(popupCount(), 0) << "a popup is open under the top banner";
    }
    if (name == "LevelScreen") {
      EXPECT_TRUE(looping_.empty()) << "an effect loops on over the level map";
    }
    EXPECT_GE(ViewNo, 1);
    EXPECT_LE(ViewNo, 8);
    EXPECT_NE(std::find(std::begin(kSceneCodes), std::end(kSceneCodes), tempNext), std::end(kSceneCodes))
        << "tempNext " << tempNext;
    for (std::string_view picture : kPressedButtons) {
      for (stage::Node* button : game_.find(picture)) {
        if (button->numberOfRunningActions() > 0 || button->scaleX() == 0) continue;
        EXPECT_FLOAT_EQ(button->scaleX(), 1) << picture << " stays shrunk";
        EXPECT_FLOAT_EQ(button->scaleY(), 1) << picture << " stays shrunk";
      }
    }
    EXPECT_LE(nodes().size(), kMostNodes) << "nodes pile up on " << name;
    if (name == "Loading") {
      EXPECT_LE(shownFor_, kLongestLoading) << "the loading screen never moves on";
    }
    EXPECT_LE(fadeFor_, kLongestFade) << "a fade never ends";
    return !::testing::Test::HasFailure();
  }

  void answersItsButton(const std::string& name) {
    const bool onMain = name == "MainScreen";
    stage::Node* button = onlyNode(onMain ? "MainPlay.png" : "Level1.png");
    ASSERT_NE(button, nullptr) << "no way on from " << name << trail();
    game_.tapNode(*button);
    passTime(1.2);
    const std::string reached = game_.sceneName();
    EXPECT_TRUE(onMain ? reached == "LevelScreen" : activity(reached))
        << "the " << name << " no longer answers: " << reached << trail();
  }

  GameFixture game_;
  std::mt19937_64 random_;
  std::deque<std::string> trail_;
  bool rectangleShown_ = false;
  std::set<stage::EffectId> looping_;
  std::set<stage::AudioOp> paused_;
  stage::Scene* shownScene_ = nullptr;
  double shownFor_ = 0;
  double fadeFor_ = 0;
};

class WildTouches : public ::testing::TestWithParam<uint64_t> {};

TEST_P(WildTouches, NothingBreaksAndTheChildIsNeverStuck) {
  const uint64_t seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  WildChild child(seed);
  if (!child.play(kEventsPerSeed)) {
    ADD_FAILURE() << "after the events above" << child.trail();
    return;
  }
  child.recover();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WildTouches, ::testing::ValuesIn(kSeeds));

}  // namespace
}  // namespace game::testing
