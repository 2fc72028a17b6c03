/*
 * Plays the game up to its loading screen and checks what the screen shows, which ad calls it
 * makes and when it gives way to the next activity. The fixture finishes activity 4 and takes
 * Next, so each test starts with one frame of the screen already run. Ad calls and sounds come
 * from logs that empty when taken, so an early take decides what a later one returns.
 */
#include "game/app/loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/scene/particle_emitter.h"
#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;
using Methods = std::vector<std::string>;

constexpr int kLoadingFrames = 240;  // 4 s of 1/60 s

// The game on the loading screen on its way to activity 5, after the loading screen's first frame:
// activity 4 done, its Next button taken.
class LoadingScreen : public ::testing::Test {
 protected:
  LoadingScreen() {
    constexpr int kNextDelayFrames = 24;  // 0.4 s, then the loading screen's first frame
    game.openStandIn(4);
    game.tapNode(*game.findOne("Level4.png"));
    // Empties the ad log before Next is tapped, so a test finds only the calls made from Next
    // onwards.
    game.takeAdMethods();
    game.tapNode(*game.findOne("uiNext.png"));
    // 24 frames of delay and one of the loading screen; the frame totals in the tests count from
    // that one.
    game.frames(kNextDelayFrames + 1);
    game.takeEffects();
  }

  std::string caption() {
    auto* label = game.findFirst<stage::Label>();
    return label ? label->string() : "<no caption>";
  }

  GameFixture game;
};

TEST_F(LoadingScreen, ShowsTheDimmedBackgroundCaptionAndStars) {
  ASSERT_EQ(game.sceneName(), "Loading");
  EXPECT_EQ(tempNext, 5);
  stage::Layer* layer = game.layer();
  EXPECT_FLOAT_EQ(layer->scaleX(), iSx);
  EXPECT_FLOAT_EQ(layer->scaleY(), iSy);

  stage::Node* background = game.findOne("LevelBg.png");
  stage::Node* dimmer = game.findOne("DarkBlack.png");
  ASSERT_TRUE(background && dimmer);
  for (stage::Node* picture : {background, dimmer}) {
    EXPECT_EQ(picture->position(), stage::Vec2(512, 384));
    EXPECT_FLOAT_EQ(picture->scaleX(), bgS);
    EXPECT_FLOAT_EQ(picture->scaleY(), 1);
  }
  EXPECT_EQ(background->opacity(), 255);
  EXPECT_EQ(dimmer->opacity(), 150);
  // On screen: the sky blue of the background under black at 150 of 255.
  const stage::Color4B dimmed = game.pixel(900, 60);
  // Black at 150 of 255 lets 105 of 255 through: red 0xBF is 191, and 191 * 105 / 255 is about
  // 78.6. The tolerance leaves room for rounding.
  EXPECT_NEAR(dimmed.r, 0xBF * 105 / 255.0, 3);
  EXPECT_NEAR(dimmed.g, 0xE6 * 105 / 255.0, 3);
  EXPECT_NEAR(dimmed.b, 0xFF * 105 / 255.0, 3);

  auto* label = game.findFirst<stage::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parent(), layer);
  EXPECT_EQ(label->position(), stage::Vec2(300, 200));
  EXPECT_EQ(label->anchorPoint(), stage::Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(label->scaleY(), 0.9f);
  const stage::TextStyle& style = label->style();
  EXPECT_EQ(style.alignment, stage::TextAlignment::Center);
  EXPECT_FLOAT_EQ(style.pixelSize, 100);
  EXPECT_TRUE(style.fontPath.ends_with("arial.ttf")) << style.fontPath;
  // Yellow letters in a red outline, with a hard black shadow down and to the right.
  EXPECT_EQ(style.color, stage::Color4B(255, 251, 59, 255));
  EXPECT_EQ(style.outlineColor, stage::Color4B(255, 19, 29, 255));
  EXPECT_FLOAT_EQ(style.outlineWidth, 5);
  EXPECT_TRUE(style.shadow);
  EXPECT_EQ(style.shadowColor, stage::Color4B(0, 0, 0, 255));
  EXPECT_EQ(style.shadowOffset, stage::Vec2(2, -2));

  // The three pictures share z-order 0 and draw in the order they were added.
  const auto& children = layer->children();
  ASSERT_GE(children.size(), 4u);
  EXPECT_EQ(children[0].get(), background);
  EXPECT_EQ(children[1].get(), dimmer);
  EXPECT_EQ(children[2].get(), label);

  stage::Node* stars = game.findOne("BgStar.plist");
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->position(), stage::Vec2(512, 584));
  EXPECT_EQ(stars->localZOrder(), 100);
}

struct CaptionRow {
  int frames;  // frames of the loading screen so far
  const char* text;
};

// The caption changes every 24 frames and is back at one dot after 72, which is 1.2 s. Rows sit on
// both sides of a change, and frame 216 ends three full cycles, so it shows one dot again.
TEST_F(LoadingScreen, CaptionDotsCycleEveryOnePointTwoSeconds) {
  constexpr CaptionRow kRows[] = {{1, "Loading."},   {23, "Loading."},   {24, "Loading.."},
                                  {47, "Loading.."}, {48, "Loading..."}, {71, "Loading..."},
                                  {72, "Loading."},  {96, "Loading.."},  {216, "Loading."}};
  int shown = 1;
  for (const CaptionRow& row : kRows) {
    // Rows hold totals, so only the difference is run, 22 frames to get from 1 to 23. The rows
    // must stay in ascending order.
    game.frames(row.frames - shown);
    shown = row.frames;
    EXPECT_EQ(caption(), row.text) << "after " << row.frames << " frames";
  }
}

TEST_F(LoadingScreen, AsksForTheInterstitialThenHidesTheBannerThenOpensTheActivity) {
  // The rectangle banner came up with the screen, at position 1.
  const auto opening = game.ads().takeCalls();
  ASSERT_EQ(opening.size(), 2u);
  EXPECT_EQ(opening[0].method, "hideBanner");
  EXPECT_EQ(opening[1].method, "showRectangleBanner");
  EXPECT_EQ(opening[1].arg, 1);

  // With the fixture's frame these 238 make 239, one short of the ad calls. Frame 240 makes the
  // three calls while the loading screen is still up, and frame 241 shows the activity.
  game.frames(kLoadingFrames - 2);
  EXPECT_EQ(game.sceneName(), "Loading");
  EXPECT_EQ(game.takeAdMethods(), Methods{});

  game.frames(1);
  EXPECT_EQ(game.takeAdMethods(), (Methods{"interstitialAd", "bannerAdTop", "rectangleBannerHide"}));
  EXPECT_EQ(game.sceneName(), "Loading");

  game.frames(1);
  EXPECT_EQ(game.sceneName(), testing::activityScene(5));
  EXPECT_EQ(tempNext, 5);
  EXPECT_EQ(game.takeEffects(), std::vector<std::string>{});
}

TEST_F(LoadingScreen, TakesNoBackKeyAndNoTouch) {
  game.takeAdMethods();
  game.back();
  game.tap({512, 384});
  game.frames(10);
  EXPECT_EQ(game.sceneName(), "Loading");
  // No popup picture may appear, so the back key has not opened a dialog over the loading screen.
  EXPECT_EQ(game.find("ex_popup_bg_shadow.png").size(), 0u);
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  EXPECT_EQ(game.takeEffects(), std::vector<std::string>{});
}

TEST_F(LoadingScreen, StandsStillInTheBackgroundAndRunsItsRemainingTimeAfter) {
  game.frames(119);  // 2 s in
  const std::string before = caption();
  game.takeAdMethods();

  game.background();
  // Ten seconds is far more than the 2 s left, so a timer that ran on in the background would show
  // here as a scene change or as ad calls.
  game.advance(10);
  EXPECT_TRUE(game.director().isPaused());
  EXPECT_EQ(game.sceneName(), "Loading");
  EXPECT_EQ(caption(), before);
  EXPECT_EQ(game.takeAdMethods(), Methods{});

  game.foreground();
  // 120 frames ran before the pause, so 119 more reach 239 and the next one makes the ad calls, as
  // in an unbroken run.
  game.frames(119);
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  game.frames(1);
  EXPECT_EQ(game.takeAdMethods(), (Methods{"interstitialAd", "bannerAdTop", "rectangleBannerHide"}));
  game.frames(1);
  EXPECT_EQ(game.sceneName(), testing::activityScene(5));
}

}  // namespace
}  // namespace game
