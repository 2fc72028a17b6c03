/*
 * Plays level 7 through taps and simulated time and checks the candy against SetItem, the sparkles
 * and the sound log. A tap on an item that is not stored puts it on, and a tap on the stored one
 * sets the category back to 0. Four categories then hide their decoration, while the stand goes on
 * showing its last picture. A category counts towards completion from its first choice and keeps
 * counting after the item is taken off. SetItem is shared with the make-up level, so what is left
 * here shows up there.
 */
#include "game/activities/candy/candy_decoration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/drawing_order.h"
#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The category that differs from the rest: it starts with item 1 stored, is drawn in two parts
// with the candy between them, and never disappears.
constexpr int kStand = 3;

// Level 7 opened from the map, past the overlay's first half second, with the logs emptied.
class CandyDecorationTest : public ::testing::Test {
 protected:
  CandyDecorationTest() {
    game.openActivity(7);
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "CandyDecoration");
    // Every decoration starts from its first item.
    for (int c = 1; c <= 5; ++c) decorations[c] = game.findOne(named("Candy%d1.png", c));
    // The second half of the stand. Its picture must change together with decorations[kStand].
    standFront = game.findOne("CandyUp31.png");
    game.audio().takeCalls();
  }
  std::string picture(int c) { return pictureOf(*decorations[c]); }
  int opacity(int c) { return decorations[c]->opacity(); }
  bool completed() { return nextShows(game); }
  std::vector<stage::Node*> sparkles() { return game.find("toolCompletemakeup.plist"); }
  GameFixture game;
  PickerPlay play{game, "CandyBtn%d.png", "CandyThumb%d%d.png"};
  stage::Node* decorations[6] = {};
  stage::Node* standFront = nullptr;
};

TEST_F(CandyDecorationTest, OpensOnTheBareCandyOnItsStand) {
  // Reads indexes 1 to 6; the end pointer is one past the last.
  EXPECT_THAT(std::vector<int32_t>(SetItem + 1, SetItem + 7), ElementsAre(0, 0, 1, 0, 0, 1))
      << "the stand keeps item 1, the rest start with none";

  // From the bottom up, with the stand's front over the whole candy.
  struct Part {
    const char* picture;
    stage::Vec2 position;
    int opacity;
  };
  const Part parts[] = {
      {"Candy31.png", {502, 210}, 255}, {"CandyStickMain.png", {509, 358}, 255},
      {"Candy51.png", {509, 358}, 0},   {"CandyMain.png", {504, 512}, 255},
      {"Candy11.png", {504, 521}, 0},   {"Candy41.png", {503, 485}, 0},
      {"Candy21.png", {507, 391}, 0},   {"CandyUp31.png", {502, 210}, 255},
  };
  // Holds the drawing index of the part before, so the table's order is itself the expected order
  // from back to front.
  size_t below = 0;
  for (const Part& part : parts) {
    stage::Node* node = game.findOne(part.picture);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->position(), part.position) << part.picture;
    // The four decorations without a choice are already in the scene, loaded with item 1 but at
    // opacity 0. That is why the fixture can find them by name.
    EXPECT_EQ(node->opacity(), part.opacity) << part.picture;
    EXPECT_GT(drawingIndex(game, node), below) << part.picture << " draws above the part before it";
    below = drawingIndex(game, node);
  }
  EXPECT_GT(drawingIndex(game, game.findOne("CandyPanel.png")),
            drawingIndex(game, game.findOne("CandyBg.png")));

  // The buttons down the right edge read 1, 3, 4, 2, 5 from the top.
  std::vector<stage::Node*> buttons;
  for (int c = 1; c <= 5; ++c) buttons.push_back(game.findOne(named("CandyBtn%d.png", c)));
  // Sorts by height, largest y first, as y grows upwards. The tags then read off the order on the
  // screen.
  std::sort(buttons.begin(), buttons.end(),
            [](auto* a, auto* b) { return a->position().y > b->position().y; });
  std::vector<int> fromTheTop;
  for (stage::Node* button : buttons) {
    fromTheTop.push_back(button->tag());
    EXPECT_EQ(button->position().x, iDiffX + 960);
  }
  EXPECT_THAT(fromTheTop, ElementsAre(1, 3, 4, 2, 5));

  // The level button gives the left corner up for the right one, More beside it.
  const stage::Node* level = game.findOne("uiLevel.png");
  EXPECT_EQ(level->position().x, game.findOne("uiNext.png")->position().x);
  EXPECT_EQ(game.findOne("uiMore.png")->position().x, level->position().x - 100);
}

TEST(CandyDecorationVisit, AMakeUpOpenedAfterwardsShowsWhatTheCandyLeft) {
  GameFixture game;
  game.openActivity(7);
  game.advance(0.6);
  PickerPlay play(game, "CandyBtn%d.png", "CandyThumb%d%d.png");
  // The one real choice here: item 4 in category 2 must reappear as MV24.png, next to the zeros
  // and ones the level started with.
  play.choose(2, 4);
  switchLevel(game, 2);
  ASSERT_EQ(game.sceneName(), "MakeUp");
  // Categories without a choice show nothing; the stand's item and category 6 show item 1.
  for (const char* face : {"MV10.png", "MV24.png", "MV31.png", "MV40.png", "MV50.png", "MV61.png"})
    EXPECT_NE(game.findOne(face), nullptr) << face;
}

class CandyChoice : public CandyDecorationTest, public ::testing::WithParamInterface<int> {};

TEST_P(CandyChoice, PutsTheItemOnTheCandyWithASparkleAndPraise) {
  const int c = GetParam();
  play.openCategory(c);
  // Removes the category button's tap, so that effects[0] below is the thumbnail's.
  game.takeEffects();
  play.tapItem(3);
  EXPECT_EQ(SetItem[c], 3);
  EXPECT_EQ(picture(c), named("Candy%d3.png", c));
  EXPECT_EQ(opacity(c), 255);
  // Choosing in another category must leave the stand's front at item 1.
  EXPECT_EQ(pictureOf(*standFront), c == kStand ? "CandyUp33.png" : "CandyUp31.png");
  ASSERT_EQ(sparkles().size(), 1u);
  EXPECT_EQ(sparkles().front()->position(), decorations[c]->position());
  EXPECT_EQ(sparkles().front()->localZOrder(), 100000);
  const std::vector<std::string> effects = game.takeEffects();
  // Has to stop the test on failure, since the lines below index into the list.
  ASSERT_EQ(effects.size(), 4u) << "tap, sparkle, praise and a sparkle sound";
  EXPECT_EQ(effects[0], kTap);
  EXPECT_EQ(effects[1], kSparkle);
}

TEST_P(CandyChoice, ThumbnailsOfTheCategoryLieApartOnTheScreen) {
  const int c = GetParam();
  play.openCategory(c);
  std::vector<stage::Rect> boxes;
  for (int i = 1; i <= 5; ++i) {
    stage::Node* thumbnail = play.thumbnail(i);
    ASSERT_NE(thumbnail, nullptr);
    const stage::Rect box = thumbnail->boundingBox();
    // Compares with the boxes collected so far, so five thumbnails give ten pairs and none is
    // compared with itself.
    for (const stage::Rect& other : boxes) EXPECT_FALSE(box.intersectsRect(other)) << "thumbnail " << i;
    // The boxes are in layer coordinates; the screen's edge is at 0 in window coordinates.
    const stage::Vec2 lowLeft = game.layerToWindow({box.minX(), box.minY()});
    EXPECT_GE(lowLeft.x, 0) << "thumbnail " << i << " lies on the screen";
    EXPECT_GE(lowLeft.y, 0) << "thumbnail " << i << " lies on the screen";
    boxes.push_back(box);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCategory, CandyChoice, ::testing::Values(1, 2, 3, 4, 5));

class CandyRemoval : public CandyDecorationTest, public ::testing::WithParamInterface<int> {};

// Follows one item through on, off and on again. Only the steps that put it on sparkle; taking it
// off makes just the tap sound.
TEST_P(CandyRemoval, TappingTheChosenItemAgainTakesItOffAndOnceMorePutsItBack) {
  const int c = GetParam();
  play.choose(c, 2);
  game.takeEffects();
  play.choose(2);
  EXPECT_EQ(SetItem[c], 0);
  EXPECT_EQ(opacity(c), 0);
  EXPECT_THAT(game.takeEffects(), ElementsAre(kTap));
  play.choose(2);
  EXPECT_EQ(SetItem[c], 2);
  EXPECT_EQ(picture(c), named("Candy%d2.png", c));
  EXPECT_EQ(opacity(c), 255);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 1);
}

// The stand, category 3, is left out because it stays visible when its item is taken off. It has
// its own test.
INSTANTIATE_TEST_SUITE_P(Decorations, CandyRemoval, ::testing::Values(1, 2, 4, 5));

TEST_F(CandyDecorationTest, TheStandForgetsATappedAgainItemButKeepsShowingIt) {
  play.openCategory(kStand);
  game.takeEffects();
  struct Tap {
    int item;
    // The value in SetItem after the tap. It can be 0 while `stand` still names the last item
    // shown, as in the first and fourth rows.
    int32_t stored;
    const char* stand;
    int sparkles;
  };
  // Item 1 is the stand's stored item from the start.
  const Tap taps[] = {
      {1, 0, "1", 0}, {1, 1, "1", 1}, {4, 4, "4", 1}, {4, 0, "4", 0}, {4, 4, "4", 1},
  };
  for (const Tap& tap : taps) {
    play.choose(tap.item);
    EXPECT_EQ(SetItem[kStand], tap.stored) << "item " << tap.item;
    EXPECT_EQ(picture(kStand), std::string("Candy3") + tap.stand + ".png");
    EXPECT_EQ(pictureOf(*standFront), std::string("CandyUp3") + tap.stand + ".png");
    EXPECT_EQ(opacity(kStand), 255);
    EXPECT_EQ(standFront->opacity(), 255);
    // Taking the log on each round makes this a count for one tap, not a running total.
    EXPECT_EQ(countOf(game.takeEffects(), kSparkle), tap.sparkles) << "item " << tap.item;
  }
}

TEST_F(CandyDecorationTest, CompletesOnceASecondAfterTheFifthCategorysFirstChoice) {
  // Ends with category 4 open, so the next call needs no category and acts on that one.
  for (int c = 1; c <= 4; ++c) play.choose(c, 2);
  play.choose(2);  // category 4's taken off again: it still counts
  ASSERT_EQ(opacity(4), 0);
  play.openCategory(5);
  // Twice the completion's delay, with four categories chosen and the fifth merely open: opening
  // does not count.
  game.advance(2);
  EXPECT_FALSE(completed());

  // Taps without waiting, so that the second until completion is measured from the tap itself.
  play.tapItem(5);
  expectCompletionASecondOn(game);

  // Taking a decoration off and putting it back afterwards sparkles but completes nothing again.
  play.choose(5);
  play.choose(5);
  play.choose(1, 2);
  // Category 1 already had item 2, so the call before took it off and this one puts it back. With
  // category 5 treated the same way, that makes the two sparkles counted below.
  play.choose(2);
  game.advance(2);
  const std::vector<std::string> effects = game.takeEffects();
  EXPECT_EQ(countOf(effects, kSparkle), 2);
  EXPECT_EQ(countOf(effects, kCheer), 0);
  EXPECT_EQ(opacity(5), 255);
  EXPECT_EQ(opacity(1), 255);
}

TEST_F(CandyDecorationTest, TheStandsFirstItemCountsOnlyOnTheSecondTap) {
  for (int c : {1, 2, 4, 5}) play.choose(c, 3);
  // Item 1 is already stored, so this tap takes it off and is not a choice. The next one stores it
  // again and is the fifth category's first choice.
  play.choose(kStand, 1);
  game.advance(2);
  EXPECT_FALSE(completed());
  play.choose(1);
  game.advance(1);
  EXPECT_TRUE(completed());
}

TEST_F(CandyDecorationTest, EveryItemOfEveryCategoryGoesOnTheCandy) {
  for (int c = 1; c <= 5; ++c) {
    play.openCategory(c);
    // The stand's item 1 is stored: it comes last, once another item has replaced it.
    for (int item : {2, 3, 4, 5, 1}) {
      play.choose(item);
      // Four of the five categories begin with nothing stored, so all five taps are new choices
      // for them as well.
      EXPECT_EQ(picture(c), named("Candy%d%d.png", c, item));
      EXPECT_EQ(opacity(c), 255);
    }
    EXPECT_EQ(SetItem[c], 1);
  }
  EXPECT_EQ(pictureOf(*standFront), "CandyUp31.png");
  // Covers the whole walk: no picture file asked for on the way was missing.
  EXPECT_THAT(game.host().engine().files().notFound(), IsEmpty());
}

}  // namespace
}  // namespace game::testing
