#include "game/app/common_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;
using Methods = std::vector<std::string>;
using Sounds = std::vector<std::string>;

// The open popup is a child of the activity layer under this tag; a null lookup is how the tests
// tell that it is closed.
constexpr int kPopupTag = 1010;

// The game inside a stand-in activity in place of a level, past the overlay's first half second.
class Overlay : public ::testing::Test {
 protected:
  // The 0.6 s matter: during the first half second the back key does nothing. Emptying both
  // records afterwards leaves a test with only the calls it causes itself.
  explicit Overlay(int level = 4) {
    game.openStandIn(level);
    game.advance(0.6);
    game.audio().takeCalls();
    game.takeAdMethods();
  }

  stage::Node* level() { return game.findOne("uiLevel.png"); }
  stage::Node* next() { return game.findOne("uiNext.png"); }
  stage::Node* more() { return game.findOne("uiMore.png"); }
  stage::Node* hand() { return game.findOne("commonHint.png"); }
  stage::Node* popup() { return game.layer()->getChildByTag(kPopupTag); }
  std::vector<stage::Node*> hintSpots() { return game.find("BurnSprite.png"); }
  void complete() {
    game.tapNode(*game.findOne("Level" + std::to_string(ViewNo) + ".png"));
    game.takeEffects();
  }
  // Keeps only the kind of each audio call, for tests where the order counts and the sound names
  // do not.
  std::vector<stage::AudioOp> audioOps() {
    std::vector<stage::AudioOp> ops;
    for (const auto& call : game.audio().takeCalls()) ops.push_back(call.op);
    return ops;
  }

  GameFixture game;
};

TEST_F(Overlay, PutsItsButtonsInTheTopCornersAndTheHandOffScreen) {
  // Both corner buttons are pushed outwards by this amount, in layer units. A centre 0.55 of a
  // width from the edge leaves 0.05 of a width free beside the button.
  const float diff = iDiffBtnX;
  const stage::Size l = level()->contentSize();
  const stage::Size n = next()->contentSize();
  EXPECT_EQ(level()->position(),
            stage::Vec2(float(0.55 * l.width - diff), float(768.0 - 105.0 - 0.55 * l.height)));
  EXPECT_EQ(next()->position(),
            stage::Vec2(float(1024.0 + diff - 0.55 * n.width), float(768.0 - 105.0 - 0.55 * n.height)));
  EXPECT_EQ(more()->position(), level()->position() + stage::Vec2(100, 0));
  // Next exists from the start but has scale 0 until the activity is done.
  EXPECT_FLOAT_EQ(next()->scaleX(), 0);
  for (stage::Node* button : {level(), next(), more()}) EXPECT_EQ(button->localZOrder(), 100);
  EXPECT_EQ(hand()->localZOrder(), 0);
  // The hand's parking place while no hint shows; a later test reads this position as proof that a
  // hint spot did not answer.
  EXPECT_EQ(hand()->position(), stage::Vec2(999999, 999999));
  EXPECT_EQ(hand()->anchorPoint(), stage::Vec2(0.24f, 0.96f));

  // On screen the level button reaches the window's left edge and Next its right edge.
  const stage::Vec2 levelLeft = game.layerToWindow({level()->boundingBox().minX(), 0});
  // Together the two bounds allow the gap of 0.05 of the width, plus one unit for rounding.
  EXPECT_GE(levelLeft.x, 0);
  EXPECT_LT(levelLeft.x, 0.05f * l.width + 1);
}

struct AttachCase {
  int level;
  int z;
  int tag;
};

class OverlayAttachment : public ::testing::TestWithParam<AttachCase> {};

TEST_P(OverlayAttachment, SitsInTheActivityLayerUnscaled) {
  GameFixture game;
  game.openActivity(GetParam().level);
  // The overlay is reached through its level button, as that button's parent.
  stage::Node* overlay = game.findOne("uiLevel.png")->parent();
  EXPECT_EQ(overlay->parent(), game.layer());
  EXPECT_EQ(overlay->localZOrder(), GetParam().z);
  EXPECT_EQ(overlay->tag(), GetParam().tag);
  EXPECT_EQ(overlay->position(), stage::Vec2(0, 0));
  EXPECT_FLOAT_EQ(overlay->scaleX(), 1);
  EXPECT_EQ(testing::gameClassOf(*overlay), "CommonClass");
}

INSTANTIATE_TEST_SUITE_P(Activities, OverlayAttachment,
                         ::testing::Values(AttachCase{1, 100, 555}, AttachCase{2, 1000, -1},
                                           AttachCase{3, 1000, -1}, AttachCase{4, 100, 555},
                                           AttachCase{5, 1000, -1}, AttachCase{6, 100, 555},
                                           AttachCase{7, 1000, -1}, AttachCase{8, 1000, -1}));

TEST_F(Overlay, NextTakesNoTouchBeforeTheActivityIsDone) {
  // Tries the node and then its place in the layer; neither tap may make a sound or move ViewNo.
  game.tapNode(*next());
  game.tap(game.layerToWindow(next()->position()));
  game.advance(1);
  EXPECT_EQ(game.sceneName(), "StandInActivity");
  EXPECT_EQ(game.takeEffects(), Sounds{});
  EXPECT_EQ(ViewNo, 4);
}

TEST_F(Overlay, CompletionSwapsTheLevelButtonForAPulsingNext) {
  complete();
  EXPECT_FLOAT_EQ(level()->scaleX(), 0);
  EXPECT_FLOAT_EQ(next()->scaleX(), 1);
  // The pulse takes half a second from 1 down to 0.9 and half a second back. After 1.25 s it is
  // halfway down again, at 0.95.
  game.advance(0.5);
  EXPECT_NEAR(next()->scaleX(), 0.9f, 1e-4);
  EXPECT_NEAR(next()->scaleY(), 0.9f, 1e-4);
  game.advance(0.5);
  EXPECT_NEAR(next()->scaleX(), 1.0f, 1e-4);
  game.advance(0.25);
  EXPECT_NEAR(next()->scaleX(), 0.95f, 1e-4);

  // The level button is gone: its place no longer opens the popup.
  game.tap(game.layerToWindow(level()->position()));
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(Overlay, CompletionDuringTheLevelButtonsPressStillTakesItAway) {
  game.tapNode(*level());
  game.back();  // the popup closes while the button is still in its press effect
  game.advance(0.1);
  complete();
  // The press effect ends by restoring the button's scale 0.4 s after the tap, and completion came
  // about 0.1 s after it. If the effect kept running, this wait would bring the button back to
  // scale 1.
  game.advance(1);
  EXPECT_FLOAT_EQ(level()->scaleX(), 0);
  game.tap(game.layerToWindow(level()->position()));
  EXPECT_EQ(popup(), nullptr);
}

struct NextCase {
  int level;
  int nextLevel;
};

class NextButton : public Overlay, public ::testing::WithParamInterface<NextCase> {
 protected:
  NextButton() : Overlay(GetParam().level) {}
};

TEST_P(NextButton, LeadsThroughTheLoadingScreenToTheNextLevel) {
  complete();
  game.audio().takeCalls();
  game.tapNode(*next());
  // StopAll has to come first, or it would cut off the button's own sound.
  EXPECT_EQ(audioOps(), (std::vector{stage::AudioOp::StopAll, stage::AudioOp::Effect}));
  // Through frame 23 nothing has moved. ViewNo and tempNext change on frame 24 and the scene on
  // frame 25, so code that runs in the activity during the wait still sees the old level.
  game.frames(23);
  EXPECT_EQ(game.sceneName(), "StandInActivity");
  EXPECT_EQ(ViewNo, GetParam().level);
  game.frames(1);
  EXPECT_EQ(ViewNo, GetParam().nextLevel);
  EXPECT_EQ(tempNext, GetParam().nextLevel);
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "Loading");
  game.advance(4);
  EXPECT_EQ(game.sceneName(), testing::activityScene(GetParam().nextLevel));
  EXPECT_EQ(ViewNo, GetParam().nextLevel);
}

// Level 8 is the last one and leads back to 1.
INSTANTIATE_TEST_SUITE_P(Levels, NextButton,
                         ::testing::Values(NextCase{1, 2}, NextCase{4, 5}, NextCase{7, 8}, NextCase{8, 1}));

TEST_F(Overlay, NextWorksOnce) {
  complete();
  game.tapNode(*next());
  // Still inside the wait before the level changes, so the taps below reach an overlay whose Next
  // is already pending.
  game.frames(10);
  game.audio().takeCalls();
  game.takeAdMethods();
  // Once Next is taken the overlay answers no button: not Next again, not More.
  game.tapNode(*next());
  game.tapNode(*more());
  EXPECT_EQ(audioOps(), std::vector<stage::AudioOp>{});
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  game.frames(20);
  EXPECT_EQ(game.takeEffects(), Sounds{});
  // A second Next that was accepted would show as another sound, or as a level beyond 5.
  EXPECT_EQ(ViewNo, 5);
  game.frames(5);
  EXPECT_EQ(game.sceneName(), "Loading");
  EXPECT_EQ(tempNext, 5);
}

TEST_F(Overlay, MoreOpensTheMoreAppsPageOnceEveryThreeSeconds) {
  game.tapNode(*more());
  EXPECT_EQ(game.takeEffects(), Sounds{"Other button.mp3"});
  EXPECT_EQ(game.takeAdMethods(), Methods{"moreApps"});
  // Refused at 2.9 s and accepted at 3.1 s. The refused tap does not restart the pause, otherwise
  // the third tap would fail too.
  game.advance(2.9);
  game.tapNode(*more());
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  game.advance(0.2);
  game.tapNode(*more());
  EXPECT_EQ(game.takeAdMethods(), Methods{"moreApps"});
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(Overlay, LevelButtonStopsTheEffectsAndAsksWhetherToLeave) {
  game.tapNode(*level());
  EXPECT_EQ(audioOps(), (std::vector{stage::AudioOp::StopAll, stage::AudioOp::Effect}));
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(testing::gameClassOf(*popup()), "AlertPopup");
  EXPECT_EQ(popup()->localZOrder(), 1000);
  // The rectangle takes the banner's place, in the order in which Brightwave::showRectangleBanner
  // makes its calls.
  EXPECT_EQ(game.takeAdMethods(), (Methods{"hideBanner", "showRectangleBanner"}));
}

TEST_F(Overlay, LevelAndMoreButtonsDipWhenPressed) {
  for (const char* picture : {"uiLevel.png", "uiMore.png"}) {
    stage::Node* button = game.findOne(picture);
    game.tapNode(*button);
    game.advance(0.2);
    EXPECT_NEAR(button->scaleX(), 0.9f, 1e-4) << picture;
    game.advance(0.2);
    EXPECT_FLOAT_EQ(button->scaleX(), 1) << picture;
    // The level button has opened the popup, which would keep More from answering in the next
    // round; More itself opens none.
    if (popup()) game.back();
  }
}

TEST_F(Overlay, LevelButtonIgnoresTouchesWhileItsPressRuns) {
  struct Row {
    double after;  // seconds since the first press
    bool opens;
  };
  // The press effect lasts 0.4 s, so the rows sit just inside and just past its end. The popup is
  // closed again before the second tap, which leaves the running press as the only thing that can
  // refuse it.
  constexpr Row kRows[] = {{0.1, false}, {0.39, false}, {0.42, true}};
  for (const Row& row : kRows) {
    game.tapNode(*level());
    ASSERT_NE(popup(), nullptr);
    game.back();  // closes it again at once
    ASSERT_EQ(popup(), nullptr);
    game.advance(row.after);
    game.tapNode(*level());
    EXPECT_EQ(popup() != nullptr, row.opens) << "tapped again " << row.after << " s after the first";
    if (popup()) game.back();
    // Lets the last press run out, so the next row starts with a button at rest.
    game.advance(1);
  }
}

TEST_F(Overlay, WhileThePopupIsOpenNothingBeneathAnswers) {
  game.tapNode(*level());
  // Waits until the level button's press is over; otherwise the press, and not the popup, could be
  // what keeps the button silent.
  game.advance(0.5);
  game.audio().takeCalls();
  game.takeAdMethods();
  game.tap(game.layerToWindow(more()->position()));
  game.tap(game.layerToWindow(level()->position()));
  game.tap(game.layerToWindow(hintSpots()[0]->position()));
  game.advance(0.5);
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  EXPECT_EQ(game.takeEffects(), Sounds{});
  EXPECT_EQ(hand()->position(), stage::Vec2(999999, 999999));
}

TEST_F(Overlay, BackKeyOpensAndClosesThePopup) {
  game.back();
  ASSERT_NE(popup(), nullptr);
  EXPECT_EQ(popup()->localZOrder(), 1000);
  // The back key opens the popup without a sound, unlike the level button.
  EXPECT_EQ(game.takeEffects(), Sounds{});
  EXPECT_EQ(game.takeAdMethods(), (Methods{"hideBanner", "showRectangleBanner"}));

  game.back();
  EXPECT_EQ(popup(), nullptr);
  // Hiding the rectangle accounts for one bannerAdTop and the rectangleBannerHide; closing the
  // popup asks for the top banner once more before that.
  EXPECT_EQ(game.takeAdMethods(), (Methods{"bannerAdTop", "bannerAdTop", "rectangleBannerHide"}));

  game.back();
  EXPECT_NE(popup(), nullptr);
  game.otherKey();
  EXPECT_NE(popup(), nullptr);
}

TEST(OverlayBackKey, DoesNothingInTheActivitysFirstHalfSecond) {
  GameFixture game;
  game.openStandIn(2);
  // Half a second is 30 frames. The key after 28 frames is dropped, and the one after 31 opens the
  // popup.
  game.frames(28);
  game.back();
  game.frames(1);
  EXPECT_EQ(game.layer()->getChildByTag(kPopupTag), nullptr);
  game.frames(2);
  game.back();
  EXPECT_NE(game.layer()->getChildByTag(kPopupTag), nullptr);
}

TEST_F(Overlay, BackKeyIsIgnoredOnceNextIsTaken) {
  complete();
  game.tapNode(*next());
  game.takeAdMethods();
  game.frames(5);
  game.back();
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  game.frames(20);
  EXPECT_EQ(game.sceneName(), "Loading");
  // The loading screen's own banner came up, and nothing was left open.
  EXPECT_EQ(game.takeAdMethods(), (Methods{"hideBanner", "showRectangleBanner"}));
}

TEST_F(Overlay, BackKeyIsDroppedDuringTheFadeToTheLevelMap) {
  game.tapNode(*level());
  game.advance(0.5);
  stage::Node* yes = game.findOne("ExitYesBtn.png");
  ASSERT_NE(yes, nullptr);
  game.tapNode(*yes);
  game.advance(0.2);
  // Guards the test itself: a key pressed outside the fade would prove nothing about dropping it.
  ASSERT_TRUE(game.director().inTransition());
  game.takeAdMethods();
  game.back();
  game.advance(0.2);
  game.back();
  EXPECT_EQ(game.takeAdMethods(), Methods{});
  game.advance(1);
  EXPECT_FALSE(game.director().inTransition());
  EXPECT_EQ(game.sceneName(), "LevelScreen");
}

TEST_F(Overlay, OnceYesIsTakenNothingOpensAnotherPopup) {
  game.tapNode(*level());
  game.advance(0.5);
  // Drops the calls made by opening the popup, so a showRectangleBanner counted below must have
  // come later.
  game.takeAdMethods();
  game.tapNode(*game.findOne("ExitYesBtn.png"));
  // Still the frame of Yes, before the fade: a back key, the level button and another back key.
  game.back();
  game.tap(game.layerToWindow(level()->position()));
  game.back();
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  game.advance(1.2);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  const Methods ads = game.takeAdMethods();
  EXPECT_EQ(std::count(ads.begin(), ads.end(), "showRectangleBanner"), 0)
      << "no rectangle banner left over the map";
  // Leaving hides the rectangle exactly once, even though keys and taps follow Yes in the same
  // frame.
  EXPECT_EQ(std::count(ads.begin(), ads.end(), "rectangleBannerHide"), 1);
}

struct HintRow {
  double at;    // seconds since the spot was tapped
  float along;  // how far from `from` towards `to` the hand stands
  int opacity;  // -1: not checked
};

struct HintCase {
  // Doubles as an index into hintSpots(), so the spot at that index has to ask for the hint of the
  // same mode.
  int mode;
  std::vector<HintRow> rows;
};

class HintHand : public Overlay, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintHand, FollowsItsModeOverTime) {
  const int mode = GetParam().mode;
  stage::Node* spot = hintSpots()[mode];
  const stage::Vec2 from = spot->position();
  const stage::Vec2 to = game.findOne("Level4.png")->position();
  game.tapNode(*spot);
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->opacity(), 255);
  double elapsed = 0;
  for (const HintRow& row : GetParam().rows) {
    // Row times count from the tap, and only the difference is played, so rows must be in rising
    // order of time.
    game.advance(row.at - elapsed);
    elapsed = row.at;
    const stage::Vec2 expected = from + (to - from) * row.along;
    EXPECT_NEAR(hand()->position().x, expected.x, 0.01) << "mode " << mode << " at " << row.at;
    EXPECT_NEAR(hand()->position().y, expected.y, 0.01) << "mode " << mode << " at " << row.at;
    // The tolerance of 2 in 255 absorbs fades that are sampled at whole frames.
    if (row.opacity >= 0) {
      EXPECT_NEAR(hand()->opacity(), row.opacity, 2) << "at " << row.at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HintHand,
    ::testing::Values(
        // Tap: stays at `from`, shown 0.55 s, hidden 0.2 s, fading back in over 0.15 s.
        HintCase{0, {{0.3, 0, 255}, {0.6, 0, 0}, {0.7, 0, 0}, {0.8, 0, 85}, {1.0, 0, 255}, {1.35, 0, 0}}},
        // One way: from `from` to `to` in 1 s, then from `from` again.
        HintCase{1, {{0.5, 0.5f, 255}, {0.95, 0.95f, -1}, {1.5, 0.5f, -1}, {2.25, 0.25f, -1}}},
        // There and back: 1 s each way.
        HintCase{
            2, {{0.5, 0.5f, 255}, {0.95, 0.95f, -1}, {1.5, 0.5f, -1}, {1.95, 0.05f, -1}, {2.5, 0.5f, -1}}}));

TEST_F(Overlay, HideHintRightAfterShowHintLeavesNoHand) {
  game.tapNode(*hintSpots()[2]);
  complete();  // the stand-in hides the hint when the activity is done
  game.advance(1);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(hand()->opacity(), 0);
  // A repeating hint left running could bring the hand back later, so being invisible now is not
  // enough.
  EXPECT_EQ(hand()->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace game
