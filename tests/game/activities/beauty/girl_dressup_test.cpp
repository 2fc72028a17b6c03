/*
 * Plays the dress-up level through taps and simulated time, then checks the outfit shown, the
 * stored choices, the sounds, the sparkles and the moment the level completes. The fixture opens
 * the level and keeps pointers to its clothing nodes and arrows; PickerPlay does the choosing, and
 * worn() reads the result back from the nodes. SetItem is shared global state: entries 11 to 16
 * hold this level's categories, and the make-up entries must be filled before the level opens.
 * Taking the effects empties their log, so each count covers only what sounded since the previous
 * take. The last two tests skip the fixture because they need that make-up in place first.
 */
#include "game/activities/beauty/girl_dressup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/globals.h"
#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Level 3 opened from the map, past the overlay's first half second, with the logs emptied.
class DressupTest : public ::testing::Test {
 protected:
  DressupTest() { open(); }

  // Nodes are found by the picture they start with, since a choice later changes the picture but
  // not the node. Category 4 starts on item 8, the others on item 1.
  void open() {
    game.openActivity(3);
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "GirlDressup");
    const char* start[] = {"DV11.png", "DV21.png", "DV31.png", "DV48.png", "DV51.png", "DV61.png"};
    for (int c = 1; c <= 6; ++c) clothes[c] = game.findOne(start[c - 1]);
    left = game.findOne("DVleft.png");
    right = game.findOne("DVright.png");
    // Drops the sounds made while opening, so a test's first count starts from zero.
    game.audio().takeCalls();
  }
  // What the girl wears: the picture of each category that shows, "" for one that does not.
  std::vector<std::string> worn() {
    // Only full opacity counts as worn; a node that is hidden or partly faded gives an empty
    // string, whatever picture it holds. Entry 0 is category 1.
    std::vector<std::string> pictures;
    for (int c = 1; c <= 6; ++c)
      pictures.push_back(clothes[c]->opacity() == 255 ? pictureOf(*clothes[c]) : "");
    return pictures;
  }
  std::vector<int> thumbnailOpacities() {
    std::vector<int> opacities;
    for (int i = 1; i <= 10; ++i) opacities.push_back(play.thumbnail(i)->opacity());
    return opacities;
  }
  void tapArrow(stage::Node* arrow) {
    game.tapNode(*arrow);
    game.advance(kPressOver);
  }
  bool completed() { return nextShows(game); }
  // A new choice in every category, the accessories' stored item 1 first cleared by a tap of its own.
  void dressCompletely() {
    // The dress goes first because choosing the skirt or top clears it, yet its category still
    // counts as chosen. The top comes last, so it is the sixth category and starts the wait for
    // completion.
    play.choose(1, 4);
    for (int c = 4; c <= 6; ++c) {
      // The first tap on item 1 only clears the stored 1, and the second puts the accessory on and
      // stores 1 again.
      play.choose(c, 1);
      play.choose(1);
    }
    play.choose(2, 5);
    play.choose(3, 6);
  }

  // Must stay declared before play, which is built from it. The constructor body runs after all
  // these initializers, so the pointers open() sets are not reset to null.
  GameFixture game;
  PickerPlay play{game, "DVbtn%d.png", "DVthumb%d%d.png"};
  // Indexed by category from 1 to 6; slot 0 stays null.
  stage::Node* clothes[7] = {};
  stage::Node* left = nullptr;
  stage::Node* right = nullptr;
};

// Opacities of items 1 to 10: the first page holds items 1 to 6, the second items 7 to 10.
const std::vector<int> kFirstPage{255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
const std::vector<int> kSecondPage{0, 0, 0, 0, 0, 0, 255, 255, 255, 255};
// The parentheses matter: they make ten entries of 255, where braces would make the two entries 10
// and 255.
const std::vector<int> kAllShown(10, 255);

struct WardrobeCase {
  int category;
  bool rail;
  // Expected opacities: 255 when the arrow can turn the page, 150 when there is no page that way,
  // 0 on the shelves, which have no pages.
  int leftArrow, rightArrow;
  std::vector<int> thumbnails;
};

class Wardrobe : public DressupTest, public ::testing::WithParamInterface<WardrobeCase> {};

TEST_P(Wardrobe, ShowsTheCategoryOnTheRailInPagesOrOnTheShelves) {
  const WardrobeCase& c = GetParam();
  // Start from the second page of category 1, so that a category change must go back to the first.
  tapArrow(right);
  play.openCategory(c.category);
  stage::Node* rail = game.findOne("DVcabinetPipe.png");
  stage::Node* shelves = game.findOne("DVcabinetStand.png");
  EXPECT_EQ(rail->isVisible(), c.rail);
  EXPECT_EQ(shelves->isVisible(), !c.rail);
  EXPECT_EQ(left->opacity(), c.leftArrow);
  EXPECT_EQ(right->opacity(), c.rightArrow);
  EXPECT_EQ(thumbnailOpacities(), c.thumbnails);

  game.takeEffects();
  tapArrow(left);  // the page shown: nothing
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  // On the shelves this taps an arrow of opacity 0, which must stay silent and leave all ten items
  // showing.
  tapArrow(right);
  if (c.rail) {
    EXPECT_THAT(game.takeEffects(), ElementsAre("Other button.mp3"));
    EXPECT_EQ(thumbnailOpacities(), kSecondPage);
    EXPECT_EQ(left->opacity(), 255);
    EXPECT_EQ(right->opacity(), 150);
    tapArrow(left);
    EXPECT_EQ(thumbnailOpacities(), kFirstPage);
  } else {
    EXPECT_THAT(game.takeEffects(), IsEmpty());
    EXPECT_EQ(thumbnailOpacities(), kAllShown);
  }
}

INSTANTIATE_TEST_SUITE_P(EachCategory, Wardrobe,
                         ::testing::Values(WardrobeCase{1, true, 150, 255, kFirstPage},
                                           WardrobeCase{2, true, 150, 255, kFirstPage},
                                           WardrobeCase{3, true, 150, 255, kFirstPage},
                                           WardrobeCase{4, false, 0, 0, kAllShown},
                                           WardrobeCase{5, false, 0, 0, kAllShown},
                                           WardrobeCase{6, false, 0, 0, kAllShown}));

TEST_F(DressupTest, APlaceBothPagesShareChoosesOnlyTheShownPagesItem) {
  // Item 7 of the second page hangs where item 4 of the first one does.
  const stage::Node* item7 = play.thumbnail(7);
  play.tapItem(7);
  game.frames(1);
  EXPECT_EQ(SetItem[11], 4);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 1);
  EXPECT_THAT(sparklePoints(game), ElementsAre(stage::Vec2(396, 271)));
  EXPECT_EQ(worn()[0], "DV14.png");
  game.advance(3);

  tapArrow(right);
  game.takeEffects();
  // Item 4 is hidden on this page, but its place is where item 7 now hangs, so the tap must store
  // 7.
  game.tapNode(*play.thumbnail(4));
  EXPECT_EQ(SetItem[11], 7);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 1);
  EXPECT_EQ(worn()[0], "DV17.png");
  EXPECT_EQ(item7->opacity(), 255);
}

TEST_F(DressupTest, ClothesStayOnWhenTappedAgainAndAccessoriesComeOff) {
  for (int c = 1; c <= 3; ++c) {
    play.choose(c, 1);
    // The stored item is already 1 on a first visit, so these taps choose nothing new: no sparkle,
    // and the dress stays on.
    EXPECT_EQ(SetItem[10 + c], 1) << c;
  }
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 0);
  EXPECT_THAT(worn(), ElementsAre("DV11.png", "", "", "", "", ""));

  for (int c = 4; c <= 6; ++c) {
    const std::string item1 = named("DV%d1.png", c);
    play.choose(c, 1);  // clears the stored item 1, which was not worn
    EXPECT_EQ(SetItem[10 + c], 0);
    EXPECT_EQ(worn()[size_t(c - 1)], "");
    EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 0);
    play.choose(1);
    EXPECT_EQ(worn()[size_t(c - 1)], item1);
    EXPECT_EQ(SetItem[10 + c], 1);
    // Contains rather than an exact list, because the sparkle of the previous category may still
    // be on screen.
    EXPECT_THAT(sparklePoints(game), Contains(clothes[c]->position())) << "at the accessory";
    EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 1);
    play.choose(1);
    EXPECT_EQ(worn()[size_t(c - 1)], "");
    EXPECT_EQ(SetItem[10 + c], 0);
    EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 0);
  }
  // Taken off again, the accessories still count: three clothes choices complete the visit.
  play.choose(1, 2);
  play.choose(2, 2);
  game.advance(1);
  EXPECT_FALSE(completed()) << "category 3 shows with category 2 but was not chosen";
  play.choose(3, 2);
  game.advance(1);
  EXPECT_TRUE(completed());
}

TEST_F(DressupTest, ADressExcludesSkirtAndTopWhichGoTogether) {
  play.choose(2, 3);
  EXPECT_THAT(worn(), ElementsAre("", "DV23.png", "DV31.png", "", "", ""));
  EXPECT_THAT(sparklePoints(game), ElementsAre(stage::Vec2(396, 91)));
  EXPECT_EQ(SetItem[11], 0);
  // Lets the sparkle play out, since the next look at the sparkle points expects exactly one.
  game.advance(3);

  play.choose(1, 5);
  EXPECT_THAT(worn(), ElementsAre("DV15.png", "", "", "", "", ""));
  EXPECT_EQ(SetItem[12], 0);
  EXPECT_EQ(SetItem[13], 0);
  game.advance(3);

  play.choose(3, 2);
  // The skirt comes back as item 3 although its stored choice is 0: the node keeps its last
  // picture while the dress hides it.
  EXPECT_THAT(worn(), ElementsAre("", "DV23.png", "DV32.png", "", "", ""));
  EXPECT_THAT(sparklePoints(game), ElementsAre(stage::Vec2(399, 291)));
  // The skirt was cleared by the dress: its item 3 is a new choice again.
  game.takeEffects();
  play.choose(2, 3);
  EXPECT_EQ(SetItem[12], 3);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 1);
}

TEST_F(DressupTest, CompletesOnceASecondAfterTheSixthCategory) {
  dressCompletely();
  expectCompletionASecondOn(game, kPressOver);
  // A further choice after completion still sparkles but must not bring a second cheer.
  play.choose(5, 4);
  game.advance(2);
  const std::vector<std::string> effects = game.takeEffects();
  EXPECT_EQ(countOf(effects, kSparkle), 1);
  EXPECT_EQ(countOf(effects, kCheer), 0);
}

TEST_F(DressupTest, ASecondVisitStartsFromTheFirstOutfitAndNeedsNewChoices) {
  dressCompletely();
  game.advance(1);
  ASSERT_TRUE(completed());
  switchLevel(game, 3);
  ASSERT_EQ(game.sceneName(), "GirlDressup");
  game.advance(0.6);
  // The level was opened anew, so the clothes are looked up again. The arrows are not, so tapArrow
  // would still use the first visit's nodes.
  for (int c = 1; c <= 6; ++c) clothes[c] = game.findOne(named(c == 4 ? "DV%d8.png" : "DV%d1.png", c));
  EXPECT_THAT(worn(), ElementsAre("DV11.png", "", "", "", "", ""));
  game.takeEffects();

  // Skirt and top were the last clothes chosen (they cleared the dress); tapped again they do nothing.
  play.choose(2, 5);
  play.choose(3, 6);
  EXPECT_EQ(countOf(game.takeEffects(), kSparkle), 0) << "the stored items do nothing";
  EXPECT_THAT(worn(), ElementsAre("DV11.png", "", "", "", "", ""));
  // Item 2 differs from what each of these categories has stored, so every tap is a new choice.
  // The skirt comes after the dress, which makes the top show without having been chosen.
  for (int c : {1, 4, 5, 6, 2}) play.choose(c, 2);
  game.advance(1);
  EXPECT_FALSE(completed()) << "category 3 has had no new choice yet";
  play.choose(3, 4);
  game.advance(1);
  EXPECT_TRUE(completed());
  EXPECT_EQ(countOf(game.takeEffects(), kCheer), 1);
}

TEST(DressupMakeUp, TheMakeUpChosenInLevel2ShowsOnTheGirlsHead) {
  GameFixture game;
  game.openActivity(2);
  game.advance(0.6);
  PickerPlay makeUp(game, "MVBtn%d.png", "MVthumb%d%d.png");
  // Indexed by category, with slot 0 unused. Category 2 with item 5 gives MV25.png, one of the
  // pictures looked for on the head below.
  const int chosen[7] = {0, 3, 5, 7, 2, 9, 4};
  for (int c : {2, 3, 5, 6, 1}) makeUp.choose(c, chosen[c]);
  game.advance(1.6);
  makeUp.choose(4, chosen[4]);
  game.advance(4.05);
  game.tapNode(*game.findOne("uiNext.png"));
  game.advance(5);
  ASSERT_EQ(game.sceneName(), "GirlDressup");

  stage::Layer* screen = game.layer();
  const auto onScreen = [&](const char* picture) {
    const stage::Node* node = game.findOne(picture);
    // Converting to the layer's space makes nodes under different parents comparable. A missing
    // picture gives (0, 0), which fails the position checks instead of crashing.
    return node ? screen->convertToNodeSpace(tools::worldPosition(*node)) : stage::Vec2{};
  };
  // The head is the make-up face at 0.54 of its size, moved 1.5 windows left and up onto the body: a
  // point of the face shows at (1089 + 0.54 (x - 2048), 521 + 0.54 (y - 384)).
  const auto onHead = [](stage::Vec2 face) {
    // For the face at (746, 366), x is 1089 - 0.54 * 1302 = 385.92 and y is 521 - 0.54 * 18 =
    // 511.28.
    return stage::Vec2{float(1089 + 0.54 * (face.x - 2048.0)), float(521 + 0.54 * (face.y - 384.0))};
  };
  struct Layer {
    const char* picture;
    stage::Vec2 at;
  };
  // MV42.png is given directly in layer coordinates: category 4 is drawn apart from the head,
  // though at the same 0.54 scale.
  const Layer layers[] = {
      {"MVCharWhite.png", onHead({746, 366})}, {"MV13.png", onHead({743, 366})},
      {"DVface.png", onHead({753, 274})},      {"MV59.png", onHead({742, 405})},
      {"MV25.png", onHead({744, 267})},        {"MV37.png", onHead({747, 376})},
      {"MV64.png", onHead({747, 288})},        {"MV42.png", {386, 441}},
  };
  for (const Layer& layer : layers) {
    const stage::Vec2 at = onScreen(layer.picture);
    EXPECT_NEAR(at.x, layer.at.x, 0.01) << layer.picture;
    EXPECT_NEAR(at.y, layer.at.y, 0.01) << layer.picture;
  }
  EXPECT_NEAR(onScreen("MVCharWhite.png").x, 386, 0.1) << "the face sits on the body";
  EXPECT_FLOAT_EQ(game.findOne("MV42.png")->scaleX(), 0.54f);

  // Drawing order: the clothes, the head, the make-up of category 4 over both, then the accessories.
  std::vector<std::string> drawn;
  for (stage::Node* node : tools::nodesInDrawingOrder(*screen)) {
    const std::string picture = pictureOf(*node);
    for (const char* layer : {"DV11.png", "MVCharWhite.png", "MV64.png", "MV42.png", "DV51.png", "DV61.png"})
      if (picture == layer) drawn.push_back(picture);
  }
  // The list must match exactly, so a picture that is missing, drawn twice or out of order fails.
  EXPECT_THAT(drawn,
              ElementsAre("DV11.png", "MVCharWhite.png", "MV64.png", "MV42.png", "DV51.png", "DV61.png"));
}

TEST(DressupMakeUp, AFaceWithoutPicturesForSomeCategoriesStillOpens) {
  GameFixture game;
  // What the candy decoration leaves behind: no choice in make-up categories 1, 2, 4 and 5.
  const int32_t leftByCandy[] = {0, 0, 1, 0, 0};
  // Set before the level opens, because the girl's head is built from these entries.
  for (int c = 1; c <= 5; ++c) SetItem[c] = leftByCandy[c - 1];
  game.openActivity(3);
  ASSERT_EQ(game.sceneName(), "GirlDressup");
  // Item 0 has no picture, so its node must exist with an empty size, while category 3 still shows
  // item 1.
  for (int c : {1, 2, 4, 5}) EXPECT_EQ(game.findOne(named("MV%d0.png", c))->contentSize(), stage::Size(0, 0));
  EXPECT_NE(game.findOne("MV31.png"), nullptr);
  game.advance(0.6);
  PickerPlay play(game, "DVbtn%d.png", "DVthumb%d%d.png");
  play.choose(1, 2);
  EXPECT_EQ(SetItem[11], 2);
}

}  // namespace
}  // namespace game::testing
