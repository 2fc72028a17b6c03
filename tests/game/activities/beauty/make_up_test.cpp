/*
 * Plays level 2 through taps and simulated time and checks what a choice leaves behind: the number
 * in SetItem, the picture on the face and the sounds in the log. The fixture opens the level and
 * keeps pointers to the face's nodes, so a test that opens the level again has to look them up
 * again. PickerPlay remembers the category it opened last and finds thumbnails by picture name.
 * Taking the sound log also empties it, so the tests drain it just before the step whose sounds
 * they count.
 */
#include "game/activities/beauty/make_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "game/app/globals.h"
#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Seconds from the tap on a thumbnail until the face's picture changes. The stored item changes at
// the tap itself, so the two disagree for this long.
constexpr double kCategory1Shows = 1.6;
constexpr double kCategory4Shows = 3.5;
// Longer than kCategory4Shows: the picture changes while the animation still has about half a
// second to run, and thumbnails stay blocked until it ends.
constexpr double kCategory4Animation = 4.05;

// Level 2 opened from the map, past the overlay's first half second, with the logs emptied.
class MakeUpTest : public ::testing::Test {
 protected:
  MakeUpTest() { open(); }

  void open() {
    game.openActivity(2);
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "MakeUp");
    findFace();
    game.audio().takeCalls();
  }
  // The face's category layers as they show the stored items, and the category-4 animation.
  void findFace() {
    // The names are built from SetItem, so this works only while the face shows what is stored,
    // not between a tap and its delayed picture. Index 0 stays unused so that the indexes match
    // the category numbers.
    for (int c = 1; c <= 6; ++c) bodies[c] = game.findOne(named("MV%d%d.png", c, SetItem[c]));
    animation4 = game.findOne("MVAnimation41.png");
  }
  std::string bodyPicture(int c) { return pictureOf(*bodies[c]); }
  // Every category gets `item`, the animated ones last (4 at the very end), each shown before the next.
  void chooseInEveryCategory(int item) {
    // The order matters because a running animation swallows thumbnail taps. Category 1 comes
    // after the four that answer at once, and category 4, which blocks longest, has nothing after
    // it.
    for (int c : {2, 3, 5, 6, 1}) play.choose(c, item);
    game.advance(kCategory1Shows);
    play.choose(4, item);
  }
  bool completed() { return nextShows(game); }

  GameFixture game;
  PickerPlay play{game, "MVBtn%d.png", "MVthumb%d%d.png"};
  stage::Node* bodies[7] = {};
  stage::Node* animation4 = nullptr;
};

// What one category does when item 3 is tapped. The animated categories, 1 and 4, have a delay and
// no sparkles; the others change at once and sparkle at the listed points.
struct ChoiceCase {
  int category;
  double showsAfter;  // from the tap; 0: at once
  std::vector<stage::Vec2> sparkles;
};

class MakeUpChoice : public MakeUpTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MakeUpChoice, ShowsTheItemOnTheFaceWithItsSparklesAndPraise) {
  const ChoiceCase& c = GetParam();
  play.openCategory(c.category);
  game.takeEffects();
  play.tapItem(3);
  // Checked before any time passes: storing does not wait for the animation.
  EXPECT_EQ(SetItem[c.category], 3);
  EXPECT_EQ(sparklePoints(game), c.sparkles);
  if (c.showsAfter > 0) {
    // Brackets the change by 0.05 s on both sides. For category 1 the old picture must still be
    // there at 1.55 s and the new one at 1.65 s.
    game.advance(c.showsAfter - 0.05);
    EXPECT_EQ(bodyPicture(c.category), named("MV%d%d.png", c.category, 1));
    game.advance(0.1);
  }
  EXPECT_EQ(bodyPicture(c.category), named("MV%d%d.png", c.category, 3));
  EXPECT_EQ(bodies[c.category]->opacity(), 255);

  const std::vector<std::string> effects = game.takeEffects();
  EXPECT_EQ(effects.front(), kTap);
  EXPECT_EQ(countOf(effects, kSparkle), int(c.sparkles.size()));
  // Category 3 has two sparkles and so expects 1 + 2 + 2 = 5 effects; category 1 has none and
  // expects 3.
  EXPECT_EQ(effects.size(), 1 + c.sparkles.size() + 2) << "tap, sparkles, praise and a sparkle sound";
  EXPECT_FALSE(completed());
}

INSTANTIATE_TEST_SUITE_P(EachCategory, MakeUpChoice,
                         ::testing::Values(ChoiceCase{1, kCategory1Shows, {}}, ChoiceCase{2, 0, {{746, 264}}},
                                           ChoiceCase{3, 0, {{666, 398}, {818, 398}}},
                                           ChoiceCase{4, kCategory4Shows, {}},
                                           ChoiceCase{5, 0, {{672, 415}, {812, 415}}},
                                           ChoiceCase{6, 0, {{678, 283}, {817, 283}}}));

TEST_F(MakeUpTest, TheFaceStartsWithItemOneEverywhereAndTappingItDoesNothing) {
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(bodyPicture(c), named("MV%d1.png", c)) << c;
  for (int c = 1; c <= 6; ++c) {
    play.openCategory(c);
    // Drops the category button's own tap sound, so that the one left below belongs to the
    // thumbnail.
    game.takeEffects();
    play.choose(1);
    EXPECT_THAT(game.takeEffects(), ElementsAre(kTap)) << "category " << c;
  }
  EXPECT_THAT(sparklePoints(game), IsEmpty());
  EXPECT_FALSE(animation4->isVisible());
  // Item 1 counted nowhere: five other choices do not complete the visit.
  for (int c : {2, 3, 5, 6, 1}) play.choose(c, 2);
  // Outlasts both category 1's delay of 1.6 s and the one-second wait before a completion, so a
  // completion would have shown by now.
  game.advance(3);
  EXPECT_FALSE(completed());
}

TEST_F(MakeUpTest, CompletesOnceASecondAfterTheSixthCategory) {
  // On return the last tap is already 0.45 s old, because choose() waits out the press effect.
  chooseInEveryCategory(2);
  // The last choice was the category-4 animation: the completion starts while it still plays.
  expectCompletionASecondOn(game, kPressOver);
  EXPECT_TRUE(animation4->isVisible());

  // Without this wait the tap on item 7 would fall into the category-4 animation and be ignored.
  game.advance(kCategory4Animation);
  play.choose(2, 7);
  game.advance(2);
  const std::vector<std::string> effects = game.takeEffects();
  EXPECT_EQ(countOf(effects, kSparkle), 1) << "a later choice still sparkles";
  EXPECT_EQ(countOf(effects, kCheer), 0) << "but completes nothing again";
  EXPECT_EQ(bodyPicture(2), "MV27.png");
}

TEST_F(MakeUpTest, ADoubleTapCountsOnce) {
  play.openCategory(2);
  game.takeEffects();
  play.tapItem(4);
  game.frames(3);
  play.tapItem(4);
  game.frames(3);
  play.tapItem(5);  // another thumbnail is free at once
  const std::vector<std::string> effects = game.takeEffects();
  // Three taps give two sounds: the second tap on item 4 comes three frames after the first, while
  // that thumbnail is still in its press effect.
  EXPECT_EQ(countOf(effects, kTap), 2);
  EXPECT_EQ(countOf(effects, kSparkle), 2);
  EXPECT_EQ(bodyPicture(2), "MV25.png");
}

TEST_F(MakeUpTest, TapsDoNothingWhileTheExitPopupIsOpen) {
  game.back();
  ASSERT_NE(game.layer()->getChildByTag(1010), nullptr);
  // Nothing is drained after this, so the single check at the end covers both attempts below.
  game.audio().takeCalls();
  game.tapNode(*game.findOne("MVBtn3.png"));
  game.tapNode(*game.findOne("MVthumb12.png"));
  game.advance(1);
  // A press begun before the popup opened and released after it.
  game.back();
  // Presses take window coordinates, while the node's position is in the layer's.
  const stage::Vec2 thumbnail2 = game.layerToWindow(game.findOne("MVthumb12.png")->position());
  game.down(thumbnail2);
  game.back();
  ASSERT_NE(game.layer()->getChildByTag(1010), nullptr);
  game.up(thumbnail2);
  game.advance(1);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(SetItem[1], 1);
  EXPECT_EQ(bodyPicture(1), "MV11.png");
  EXPECT_NE(game.findOne("MVthumb12.png"), nullptr) << "the thumbnails still show category 1";
}

TEST_F(MakeUpTest, ChangingCategoryKeepsTheFaceAndTheChoicesMade) {
  play.choose(2, 3);
  play.openCategory(5);
  EXPECT_EQ(bodyPicture(2), "MV23.png");
  EXPECT_EQ(SetItem[2], 3);
  // The row of thumbnails has to be replaced as a whole, all ten of them.
  for (int i = 1; i <= 10; ++i) EXPECT_NE(game.findOne(named("MVthumb5%d.png", i)), nullptr);
  // Category 2 keeps its flag: the other five complete the visit.
  for (int c : {3, 5, 6, 1}) play.choose(c, 4);
  game.advance(kCategory1Shows);
  play.choose(4, 4);
  game.advance(1);
  EXPECT_TRUE(completed());
}

TEST_F(MakeUpTest, Category4BlocksEveryThumbnailWhileItsAnimationRuns) {
  play.openCategory(4);
  play.tapItem(2);
  game.advance(kCategory4Shows - 0.05);
  EXPECT_EQ(bodyPicture(4), "MV41.png");
  game.advance(0.1);
  EXPECT_EQ(bodyPicture(4), "MV42.png");
  game.takeEffects();
  // Opening a category takes 0.45 s, which brings the clock to about 4.0 s after the tap, just
  // short of the animation's end at 4.05 s.
  play.openCategory(2);  // category buttons still answer
  play.tapItem(6);
  EXPECT_THAT(game.takeEffects(), ElementsAre(kTap)) << "only the category button's tap sound";
  EXPECT_EQ(SetItem[2], 1);
  game.advance(0.15);  // past the animation's end
  play.tapItem(6);
  EXPECT_EQ(SetItem[2], 6);
  EXPECT_EQ(bodyPicture(2), "MV26.png");
}

TEST_F(MakeUpTest, TwoCategory1ChoicesOverlapAndLandInTapOrder) {
  // No category is opened first: the level starts on category 1, and so does PickerPlay.
  play.tapItem(2);
  game.advance(0.8);
  play.tapItem(3);  // the animation still runs: ignored
  EXPECT_EQ(SetItem[1], 2);
  game.advance(0.1);
  play.tapItem(3);
  EXPECT_EQ(SetItem[1], 3);
  // Brings the clock to 1.65 s after the first tap. The second choice was made at 0.9 s and is due
  // at 2.5 s, so item 2 must show now and item 3 at the next check, at 2.55 s.
  game.advance(kCategory1Shows - 0.9 + 0.05);
  EXPECT_EQ(bodyPicture(1), "MV12.png");
  game.advance(0.9);
  EXPECT_EQ(bodyPicture(1), "MV13.png");
}

class PendingChoice : public MakeUpTest, public ::testing::WithParamInterface<int> {};

// The delayed picture must go to the category that was tapped, not to the one on display when the
// delay ends.
TEST_P(PendingChoice, LandsInItsOwnCategoryAfterASwitch) {
  const int c = GetParam();
  play.openCategory(c);
  play.tapItem(5);
  // Two frames are far less than either delay, so the switch happens while the choice is still
  // pending.
  game.frames(2);
  play.openCategory(3);
  game.advance(kCategory4Animation);
  EXPECT_EQ(bodyPicture(c), named("MV%d5.png", c));
  EXPECT_EQ(bodyPicture(3), "MV31.png");
  EXPECT_EQ(SetItem[3], 1);
  EXPECT_NE(game.findOne("MVthumb35.png"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AnimatedCategories, PendingChoice, ::testing::Values(1, 4));

TEST_F(MakeUpTest, ASecondVisitShowsTheStoredFaceAndNeedsANewChoiceEverywhere) {
  chooseInEveryCategory(2);
  game.advance(kCategory4Animation);
  ASSERT_TRUE(completed());
  switchLevel(game, 2);
  ASSERT_EQ(game.sceneName(), "MakeUp");
  game.advance(0.6);
  // The old pointers belong to the scene that was left; the new scene has its own nodes.
  findFace();
  for (int c = 1; c <= 6; ++c) ASSERT_EQ(bodyPicture(c), named("MV%d2.png", c));

  game.takeEffects();
  chooseInEveryCategory(2);
  game.advance(kCategory4Animation);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 0) << "the stored items do nothing";
  // The flags of the first visit are gone, and choosing an item that is already stored does not
  // set one.
  EXPECT_FALSE(completed());
  chooseInEveryCategory(9);
  game.advance(kCategory4Animation);
  EXPECT_EQ(countOf(game.takeEffects(), kCheer), 1);
  EXPECT_TRUE(completed());
}

// Uses no fixture class, because MakeUpTest opens the level in its constructor and SetItem has to
// be filled before that.
TEST(MakeUpStart, AFaceWithoutPicturesForSomeCategoriesStillOpensAndTakesChoices) {
  GameFixture game;
  // What the candy decoration leaves behind: no choice in categories 1, 2, 4 and 5.
  const int32_t leftByCandy[] = {0, 0, 1, 0, 0};
  for (int c = 1; c <= 5; ++c) SetItem[c] = leftByCandy[c - 1];
  game.openActivity(2);
  ASSERT_EQ(game.sceneName(), "MakeUp");
  for (int c : {1, 2, 4, 5}) {
    stage::Node* empty = game.findOne(named("MV%d0.png", c));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->contentSize(), stage::Size(0, 0)) << "shows nothing";
  }
  EXPECT_NE(game.findOne("MV31.png"), nullptr);
  // Category 6 is not among the five set above and still has item 1.
  EXPECT_NE(game.findOne("MV61.png"), nullptr);
  game.advance(0.6);
  PickerPlay play(game, "MVBtn%d.png", "MVthumb%d%d.png");
  play.choose(2, 1);  // item 1 is a new choice now
  EXPECT_NE(game.findOne("MV21.png"), nullptr);
  EXPECT_EQ(SetItem[2], 1);
}

}  // namespace
}  // namespace game::testing
