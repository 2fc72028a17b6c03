/*
 * Steps the game frame by frame and reports broken rules as GoogleTest failures. Each frame is
 * first assigned to a visit of a screen, then the ad and audio logs are read, then the banner and
 * the looping sounds are checked. check() judges the rest at the moment it is called, using the
 * times and counts gathered by those frames. The counts of a visit start anew when the layer's
 * serial changes, while the loops, the banner and the paused sounds are carried over from screen
 * to screen.
 */
#include "tests/support/monkey/game_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {
namespace {

constexpr std::string_view kMenus[] = {"MainScreen", "LevelScreen", "Loading", "StandInActivity"};
// Buttons that dip when pressed and must come back to their full size (the level button may also be gone).
constexpr std::string_view kPressedButtons[] = {
    "MainPlay.png",   "uiHome.png",       "uiMore.png",      "uiLevel.png",
    "ExitYesBtn.png", "ExitNoBtn.png",    "ExitMoreBtn.png", "MVBtn4.png",
    "MVthumb43.png",  "DVbtn2.png",       "DVthumb14.png",   "DVright.png",
    "CandyBtn3.png",  "CandyThumb31.png", "VanBtn2.png",     "VanThumb25.png"};
constexpr int32_t kSceneCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 100};
constexpr const char* kCheer = "cheer 2.mp3";
constexpr const char* kBurst = "PARTICLE1.mp3";

// No screen holds anywhere near this many nodes; more means something piles up.
constexpr size_t kMostNodes = 1500;
// The loading screen moves on after 4 s, a fade lasts at most 1 s.
constexpr double kLongestLoading = 4.5;
constexpr double kLongestFade = 1.5;
// A step's looping sound may run on while its tool flies home after the step's burst.
constexpr double kLoopAfterStep = 2;
// The Next button pulses between 0.9 and 1; below half it is still scaled away.
constexpr float kScaledIn = 0.5f;
constexpr double kFrame = 1.0 / 60;

bool knownScreen(std::string_view name) {
  return std::find(std::begin(kMenus), std::end(kMenus), name) != std::end(kMenus) ||
         std::find(std::begin(kActivityScenes), std::end(kActivityScenes), name) != std::end(kActivityScenes);
}

}  // namespace

GameWatch::GameWatch(GameFixture& game, std::function<std::string()> context)
    : game_(game), context_(std::move(context)) {
  // The screen already showing becomes the current visit, so its first frame is not taken for a
  // change.
  followVisit();
}

bool GameWatch::ended() { return game_.director().isEnded(); }

std::string GameWatch::screen() { return ended() ? std::string() : game_.sceneName(); }

int GameWatch::popupCount() {
  stage::Scene* scene = game_.director().runningScene();
  if (!scene) return 0;
  int count = 0;
  for (stage::Node* node : tools::nodesInDrawingOrder(*scene))
    count += tools::gameClassOf(*node) == "AlertPopup";
  return count;
}

bool GameWatch::nextShows() {
  for (stage::Node* next : game_.find("uiNext.png")) {
    // A button can count as shown while it is still scaled away, so its size is tested too.
    if (tools::isShown(*next) && next->scaleX() > kScaledIn) return true;
  }
  return false;
}

void GameWatch::passFrames(int frames) {
  for (int i = 0; i < frames && !ended(); ++i) {
    // Frames go one at a time because the banner rule counts frames and followVisit() adds one
    // frame's time per call.
    game_.frames(1);
    // The visit is settled before the logs are read, so sounds from a new screen's first frame
    // count for that screen and not for the one before.
    followVisit();
    absorb();
    checkBanner();
    checkLoops();
  }
}

void GameWatch::followVisit() {
  stage::Layer* layer = game_.layer();
  // Serial 0 stands for no layer.
  const uint64_t visit = layer ? layer->serial() : 0;
  if (visit != visit_) {
    visit_ = visit;
    stepsOver_ = cheers_ = nextAppearances_ = 0;
    nextShown_ = false;
    shownFor_ = fadeFor_ = 0;
    stepEnds_.clear();
  } else if (!game_.host().inBackground()) {
    // Time in the background is left out, so a long absence does not look like a stuck loading
    // screen. fadeFor_ adds up all the foreground fading frames of the visit and is not reset
    // between fades.
    shownFor_ += kFrame;
    if (game_.director().inTransition()) fadeFor_ += kFrame;
  }
}

void GameWatch::absorb() {
  readAds();
  readAudio();
}

// Calls are applied in order, so the last show or hide decides.
void GameWatch::readAds() {
  for (const std::string& method : game_.takeAdMethods()) {
    if (method == "showRectangleBanner") rectangleShown_ = true;
    if (method == "rectangleBannerHide") rectangleShown_ = false;
  }
}

void GameWatch::readAudio() {
  const bool background = game_.host().inBackground();
  for (const stage::AudioCall& call : game_.audio().takeCalls()) {
    switch (call.op) {
      case stage::AudioOp::Effect:
        EXPECT_FALSE(background) << "effect " << call.name << " started in the background" << context_();
        // The loop remembers how many steps were over when it began. One started after two bursts
        // has step 2 and belongs to the third step, whose end is stored under 3.
        if (call.loop) loops_[call.id] = {call.name, visit_, stepsOver_};
        if (call.name == kBurst) stepEnds_[++stepsOver_] = game_.time();
        if (call.name == kCheer) {
          // The count goes up inside the expectation, whose arguments are evaluated once whether
          // it passes or not.
          EXPECT_LE(++cheers_, 1) << "a second cheer on one visit of " << screen() << context_();
        }
        break;
      case stage::AudioOp::Stop:
        loops_.erase(call.id);
        break;
      case stage::AudioOp::StopAll:
        loops_.clear();
        break;
      case stage::AudioOp::PauseAll:
      case stage::AudioOp::MusicPause:
        // A set holds each kind of pause once, so one resume undoes repeated pauses. Each kind is
        // cleared only by its own resume: ResumeAll leaves a MusicPause standing.
        paused_.insert(call.op);
        break;
      case stage::AudioOp::ResumeAll:
        paused_.erase(stage::AudioOp::PauseAll);
        break;
      case stage::AudioOp::MusicResume:
        paused_.erase(stage::AudioOp::MusicPause);
        break;
      default:
        break;
    }
  }
}

// The rectangle banner shows only while an exit popup or the loading screen is up; a frame is allowed
// for the scene that replaces a popup's.
void GameWatch::checkBanner() {
  const bool alone = rectangleShown_ && !ended() && screen() != "Loading" && popupCount() == 0;
  // The first frame alone counts 1 and passes; a second in a row makes 2 and fails. Any frame in
  // which the rule holds starts the count again.
  bannerAloneFrames_ = alone ? bannerAloneFrames_ + 1 : 0;
  EXPECT_LT(bannerAloneFrames_, 2) << "the rectangle banner shows on " << screen() << " with no popup"
                                   << context_();
  // Clearing the flag keeps the same banner from failing on every later frame; the next show call
  // sets it again.
  if (bannerAloneFrames_ >= 2) rectangleShown_ = false;  // said once
}

// A looping effect stops once its screen is left (after the fade) and soon after its step is over.
void GameWatch::checkLoops() {
  const bool fading = game_.director().inTransition();
  for (auto it = loops_.begin(); it != loops_.end();) {
    const Loop& loop = it->second;
    bool stale = false;
    if (loop.visit != visit_) {
      // While the fade runs, the old screen's loops may still sound.
      stale = !fading;
      EXPECT_FALSE(stale) << loop.name << " loops on after its screen was left, on " << screen()
                          << context_();
    } else if (auto end = stepEnds_.find(loop.step + 1); end != stepEnds_.end()) {
      stale = game_.time() - end->second > kLoopAfterStep;
      EXPECT_FALSE(stale) << loop.name << " loops on " << game_.time() - end->second
                          << " s after its step was over on " << screen() << context_();
    }
    // A stale loop is dropped after its failure, so it is reported once. erase() returns the next
    // iterator, which keeps the walk valid.
    it = stale ? loops_.erase(it) : std::next(it);
  }
}

bool GameWatch::check() {
  // With the app ended there is no screen to look at. HasFailure() covers the whole running test,
  // so failures from passFrames() or the test itself count as well.
  if (ended()) return !::testing::Test::HasFailure();
  absorb();
  const std::string name = screen();
  EXPECT_TRUE(knownScreen(name)) << "unknown screen '" << name << "'" << context_();
  const int popups = popupCount();
  EXPECT_LE(popups, 1) << "exit popups open at once" << context_();
  // Yes brings the top banner back just before the scene it asks for replaces the popup's.
  if (popups > 0 && !rectangleShown_) {
    if (popupWithoutBannerSince_ < 0) popupWithoutBannerSince_ = game_.time();
    // The first check that finds no banner stores the time and passes; a later one fails if the
    // clock has moved on and the banner is still missing. Exact comparison works because the clock
    // gives the same value while no frame passes.
    EXPECT_EQ(popupWithoutBannerSince_, game_.time())
        << "a popup stays open with no rectangle banner" << context_();
  } else {
    popupWithoutBannerSince_ = -1;
  }
  // Sound may stay paused only while the app is in the background.
  if (!game_.host().inBackground()) {
    EXPECT_TRUE(paused_.empty()) << "sound stays paused in the foreground" << context_();
  }
  EXPECT_GE(ViewNo, 1);
  EXPECT_LE(ViewNo, 8);
  EXPECT_NE(std::find(std::begin(kSceneCodes), std::end(kSceneCodes), tempNext), std::end(kSceneCodes))
      << "tempNext " << tempNext << context_();
  for (std::string_view picture : kPressedButtons) {
    for (stage::Node* button : game_.find(picture)) {
      // A button in the middle of an action may be any size, and one at scale 0 counts as gone, so
      // neither is judged.
      if (button->numberOfRunningActions() > 0 || button->scaleX() == 0) continue;
      EXPECT_FLOAT_EQ(button->scaleX(), 1) << picture << " stays shrunk" << context_();
      EXPECT_FLOAT_EQ(button->scaleY(), 1) << picture << " stays shrunk" << context_();
    }
  }
  stage::Scene* scene = game_.director().runningScene();
  EXPECT_LE(scene ? tools::nodesInDrawingOrder(*scene).size() : 0, kMostNodes)
      << "nodes pile up on " << name << context_();
  if (name == "Loading") {
    // shownFor_ grows only in passFrames(), so frames that pass any other way are not counted
    // here.
    EXPECT_LE(shownFor_, kLongestLoading) << "the loading screen never moves on" << context_();
  }
  EXPECT_LE(fadeFor_, kLongestFade) << "a fade never ends" << context_();
  const bool next = nextShows();
  // Only a change from hidden to shown counts, compared with the previous check and not the
  // previous frame. followVisit() clears nextShown_, so the first appearance on a new screen
  // counts from zero.
  if (next && !nextShown_) {
    EXPECT_LE(++nextAppearances_, 1) << "the Next button comes a second time on one visit of " << name
                                     << context_();
  }
  nextShown_ = next;
  return !::testing::Test::HasFailure();
}

}  // namespace game::testing
