/*
 * Exercises the exit popup on the main screen and in an activity: its layout, what each button
 * does, and the sounds and ad calls that follow. Each test begins with a menu_walk.h helper that
 * opens the popup and empties the audio and ad logs, so what the test later takes from them came
 * from its own taps. More and No run as one parameterized suite over both places, while Yes has
 * separate tests because it ends the app on the main screen but fades to the map from an activity.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/globals.h"
#include "tests/game/menus/menu_walk.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The popup's content, in the coordinates of the node that holds it.
struct PopupPart {
  const char* picture;
  stage::Vec2 position;
  // A tag of -1 marks a part whose tag is not checked.
  int tag;
};

constexpr PopupPart kPopupParts[] = {
    {"ex_popup_bg_shadow.png", {512, 384}, -1},
    {"ExitText.png", {512, 170}, -1},
    {"ExitYesBtn.png", {512, 60}, 1},
    {"ExitMoreBtn.png", {262, 60}, 2},
    {"ExitNoBtn.png", {766, 60}, 3},
};

TEST(AlertPopupLayout, StandsOverTheMainScreen) {
  GameFixture game;
  openPopupOnMain(game);
  for (const PopupPart& part : kPopupParts) {
    stage::Node* node = game.findOne(part.picture);
    ASSERT_NE(node, nullptr) << part.picture;
    EXPECT_EQ(node->position(), part.position) << part.picture;
    EXPECT_EQ(node->localZOrder(), 10) << part.picture;
    if (part.tag >= 0) {
      EXPECT_EQ(node->tag(), part.tag) << part.picture;
    }
    // Parts must be direct children of the popup node; one nested a level deeper would fail the
    // checks on tag and z orders here.
    stage::Node* popup = node->parent();
    EXPECT_EQ(popup->tag(), 1010);
    EXPECT_EQ(popup->localZOrder(), 50000);
    EXPECT_EQ(popup->globalZOrder(), 100);
    EXPECT_EQ(popup->parent(), game.director().runningScene()) << "held by the scene, not the scaled layer";
  }
  stage::Node* shadow = game.findOne("ex_popup_bg_shadow.png");
  // Only the width is stretched by bgS; the height keeps its natural scale.
  EXPECT_FLOAT_EQ(shadow->scaleX(), bgS);
  EXPECT_FLOAT_EQ(shadow->scaleY(), 1);
}

TEST(AlertPopupYes, EndsTheAppOnTheMainScreenWithoutASound) {
  GameFixture game;
  openPopupOnMain(game);
  game.tapNode(*game.findOne("ExitYesBtn.png"));
  EXPECT_TRUE(game.director().isEnded());
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_THAT(game.takeAdMethods(), IsEmpty());
}

class AlertPopupInActivity : public ::testing::Test {
 protected:
  // If the walk fails an ASSERT, GoogleTest skips the test body, so no test taps on a screen that
  // was never reached.
  void SetUp() override { openPopupInActivity(game, 4); }

  GameFixture game;
};

TEST_F(AlertPopupInActivity, YesFadesToTheLevelMapInOneSecond) {
  game.tapNode(*game.findOne("ExitYesBtn.png"));
  EXPECT_FALSE(game.director().isEnded());
  game.frames(1);
  EXPECT_TRUE(game.director().inTransition());
  EXPECT_EQ(game.sceneName(), "LevelScreen") << "the incoming scene";
  // Frame 1 starts the fade, frame 59 must still be inside it and frame 61 past it, which pins it
  // to about 60 frames.
  game.frames(58);
  EXPECT_TRUE(game.director().inTransition());
  game.frames(2);
  EXPECT_FALSE(game.director().inTransition());
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_THAT(game.find("ExitYesBtn.png"), IsEmpty());
}

TEST_F(AlertPopupInActivity, YesSilencesTheActivityBeforeItsButtonSound) {
  game.tapNode(*game.findOne("ExitYesBtn.png"));
  std::vector<std::string> ops;
  for (const stage::AudioCall& call : game.audio().takeCalls()) {
    // Effects are listed by file name and other calls by operation name, so one list shows their
    // order. Stopping after the button sound would cut that sound off.
    ops.push_back(call.op == stage::AudioOp::Effect ? call.name : stage::audioOpName(call.op));
  }
  EXPECT_THAT(ops, ElementsAre("stopAll", "Other button.mp3"));
}

TEST_F(AlertPopupInActivity, BackKeyDuringTheFadeDoesNothing) {
  game.tapNode(*game.findOne("ExitYesBtn.png"));
  game.frames(20);
  game.back();
  game.frames(10);
  game.back();
  game.advance(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  // Leaving the map for the main screen puts 100 in tempNext, so another value shows that neither
  // press during the fade was acted on late.
  EXPECT_NE(tempNext, 100);
  game.back();
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "MainScreen") << "the map listens once the fade is over";
}

// More and No work the same wherever the popup is open.
enum class Where { MainScreen, Activity };

void PrintTo(Where where, std::ostream* out) {
  *out << (where == Where::MainScreen ? "main screen" : "activity");
}

class AlertPopupButtons : public ::testing::TestWithParam<Where> {
 protected:
  void SetUp() override {
    if (GetParam() == Where::MainScreen) {
      openPopupOnMain(game);
    } else {
      openPopupInActivity(game, 2);
    }
    screen = game.sceneName();
  }

  GameFixture game;
  std::string screen;
};

TEST_P(AlertPopupButtons, MoreKeepsThePopupOpen) {
  game.tapNode(*game.findOne("ExitMoreBtn.png"));
  EXPECT_THAT(game.takeEffects(), ElementsAre("Other button.mp3"));
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("moreApps"));
  game.advance(1);
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  EXPECT_EQ(game.sceneName(), screen);
}

TEST_P(AlertPopupButtons, NoTwiceClosesItOnce) {
  stage::Node& no = *game.findOne("ExitNoBtn.png");
  // Worked out before the first tap, because closing the popup takes the button out of the scene.
  const stage::Vec2 at = no.parent()->convertToWorldSpace(no.position());
  game.tap(at);
  game.tap(at);
  game.frames(1);
  game.tap(at);
  EXPECT_THAT(game.find("ExitYesBtn.png"), IsEmpty());
  EXPECT_THAT(game.takeEffects(), ElementsAre("Other button.mp3"));
  // Three taps, one close: a single tap on No gives these same three calls, the doubled
  // bannerAdTop included.
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("bannerAdTop", "bannerAdTop", "rectangleBannerHide"));
  game.advance(1);
  EXPECT_EQ(game.sceneName(), screen);
}

TEST_P(AlertPopupButtons, MoreTwiceDuringItsPressOpensThePageOnce) {
  stage::Node& more = *game.findOne("ExitMoreBtn.png");
  game.tapNode(more);
  // 12 frames are 0.2 s, still within the press effect. The log is read only after the second tap,
  // so one entry covers both.
  game.frames(12);
  game.tapNode(more);
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("moreApps"));
  game.advance(0.5);
  game.tapNode(more);
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("moreApps")) << "once the press effect is over";
}

INSTANTIATE_TEST_SUITE_P(Screens, AlertPopupButtons, ::testing::Values(Where::MainScreen, Where::Activity));

}  // namespace
}  // namespace game::testing
