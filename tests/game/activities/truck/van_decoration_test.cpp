/*
 * Tests the van decorating level, where three category buttons fill one scrolling panel with five
 * thumbnails and a tapped thumbnail puts its item on the van. The tests follow a choice through
 * SetItem, the decoration's picture and opacity, the sparkles and the sounds. A category change
 * takes effect in two steps, the category at once and the thumbnails half-way through the panel's
 * slide, so most tests wait for the slide to end before they choose. Completion needs an item that
 * counts from all three categories and comes once.
 */
#include "game/activities/truck/van_decoration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/engine.h"
#include "engine/scene/scroll_view.h"
#include "game/app/globals.h"
#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/drawing_order.h"
#include "tests/game/activities/level_play.h"
#include "tests/game/activities/truck/van_panel.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The panel's slide out and back on a category change; the thumbnails reload half-way.
constexpr double kSlide = 1;
constexpr double kSlideHalf = 0.5;
// Added to a wait so that the last step of a slide has run before anything is checked, and used to
// look just before and just after a turning point.
constexpr double kFrame = 1.0 / 60;

// Level 5 opened from the map, past the overlay's first half second, with the logs emptied.
class VanDecorationTest : public ::testing::Test {
 protected:
  VanDecorationTest() {
    game.openActivity(5);
    game.advance(0.6);
    EXPECT_EQ(game.sceneName(), "VanDecoration");
    // These are the pictures the decorations open with. The nodes are kept because a choice
    // changes the picture on the same node, and a later search for the first picture would miss
    // it. Category 2 opens with item 5's picture, though its stored item is 1 and it is not yet
    // shown.
    decorations[1] = game.findOne("Van11.png");
    decorations[2] = game.findOne("Van25.png");
    decorations[3] = game.findOne("Van31.png");
    panel = game.findOne("VanPanel.png");
    game.audio().takeCalls();
  }
  std::string picture(int c) { return pictureOf(*decorations[c]); }
  bool completed() { return nextShows(game); }
  // The thumbnail in `place` (1 to 5), whatever category's picture it shows.
  stage::Node* thumbnail(int place) {
    // Goes by tag, since the picture in a place changes with the category. A place outside 1 to 5
    // gives null, which thumbnailPicture and choose do not check for.
    for (const auto& node : vanScroll(game)->innerContainer()->children())
      if (node->tag() == place) return node.get();
    return nullptr;
  }
  std::string thumbnailPicture(int place) { return pictureOf(*thumbnail(place)); }
  // Opens category `c` and waits until the panel is back.
  void openCategory(int c) {
    game.tapNode(*game.findOne(named("VanBtn%d.png", c)));
    game.advance(kSlide + kFrame);
  }
  // Scrolls thumbnail `place` into view, taps it and waits for its press effect to end.
  void choose(int place) {
    // A thumbnail answers only where the panel shows it, so it has to be scrolled in before the
    // tap.
    scrollIntoView(game, *thumbnail(place));
    game.tapNode(*thumbnail(place));
    game.advance(kPressOver);
  }
  // Takes the category first, then the place. Opening the category also puts the panel back at its
  // top, so the scrolling starts from the same position each time.
  void choose(int c, int place) {
    openCategory(c);
    choose(place);
  }

  GameFixture game;
  // Indexed by category from 1 to 3; entry 0 stays null.
  stage::Node* decorations[4] = {};
  stage::Node* panel = nullptr;
};

TEST_F(VanDecorationTest, OpensOnTheVanWithCategory3BehindItAndThePanelAtItsTop) {
  EXPECT_EQ(panel->position(), stage::Vec2(941 + iDiffX, 305));
  for (int c = 1; c <= 3; ++c) {
    stage::Node* button = game.findOne(named("VanBtn%d.png", c));
    // The buttons stand 154 apart from the top down, at y 482, 328 and 174.
    EXPECT_EQ(button->position(), stage::Vec2(83 - iDiffBtnX, 482 - 154 * (c - 1)));
    EXPECT_EQ(button->tag(), c);
  }
  // Category 3 behind the van, 1 and 2 in front of it and not yet shown.
  EXPECT_LT(drawingIndex(game, decorations[3]), drawingIndex(game, game.findOne("VanBody.png")));
  EXPECT_LT(drawingIndex(game, game.findOne("VanBody.png")), drawingIndex(game, decorations[1]));
  EXPECT_LT(drawingIndex(game, decorations[1]), drawingIndex(game, decorations[2]));
  EXPECT_EQ(decorations[3]->opacity(), 255);
  EXPECT_EQ(decorations[1]->opacity(), 0);
  EXPECT_EQ(decorations[2]->opacity(), 0);
  EXPECT_EQ(decorations[3]->position(), stage::Vec2(484, 90));
  EXPECT_EQ(decorations[1]->position(), stage::Vec2(545, 559));
  EXPECT_EQ(decorations[2]->position(), stage::Vec2(510, 345));
  // The level button keeps its corner.
  EXPECT_LT(game.findOne("uiLevel.png")->position().x, 512);

  // Thumbnails 1 to 5 from the bottom of the panel's content up; its top shows 4 and 5.
  for (int place = 1; place <= 5; ++place) {
    EXPECT_EQ(thumbnailPicture(place), named("VanThumb1%d.png", place));
    // The places lie 200 apart, at y 100, 300, 500, 700 and 900, so place 5 is the highest.
    EXPECT_EQ(thumbnail(place)->position().y, 100 + 200 * (place - 1));
    EXPECT_EQ(stage::ScrollView::clipsAway(*thumbnail(place)), place <= 3) << "thumbnail " << place;
  }
  EXPECT_TRUE(wellInView(game, *thumbnail(4)));
  EXPECT_TRUE(wellInView(game, *thumbnail(5)));
}

TEST_F(VanDecorationTest, AFirstVisitsItem1DoesNothingAnywhere) {
  for (int c = 1; c <= 3; ++c) {
    openCategory(c);
    // Drops the sound of the category button, leaving only what the thumbnail's tap plays.
    game.takeEffects();
    choose(1);
    EXPECT_THAT(game.takeEffects(), ElementsAre(kTap)) << "category " << c;
    // Item 1 is already the stored item of every category, so tapping it changes nothing and does
    // not count as a choice.
    EXPECT_EQ(SetItem[c], 1);
  }
  EXPECT_THAT(sparklePoints(game), IsEmpty());
  EXPECT_EQ(decorations[1]->opacity(), 0);
  EXPECT_EQ(decorations[2]->opacity(), 0);
  EXPECT_EQ(picture(3), "Van31.png");
  // Gives categories 1 and 2 an item that counts. Category 3 has had only its item 1 tapped, so
  // the two seconds that follow, longer than the one second a completion takes, must bring none.
  for (int c = 1; c <= 2; ++c) choose(c, 2);
  game.advance(2);
  EXPECT_FALSE(completed()) << "category 3 has not counted";
}

// A category and the places where its sparkles must appear, in the order sparklePoints reports
// them, since the two lists are compared element by element.
struct SparkleCase {
  int category;
  std::vector<stage::Vec2> points;
};

class VanChoice : public VanDecorationTest, public ::testing::WithParamInterface<SparkleCase> {};

TEST_P(VanChoice, PutsTheItemOnTheVanWithItsSparklesAndChoosingItAgainOnlyTaps) {
  const SparkleCase& c = GetParam();
  openCategory(c.category);
  game.takeEffects();
  choose(5);
  EXPECT_EQ(SetItem[c.category], 5);
  // For category 2 this holds from the start, as it opens with item 5's picture; there the stored
  // item and the opacity show that the choice was made.
  EXPECT_EQ(picture(c.category), named("Van%d5.png", c.category));
  EXPECT_EQ(decorations[c.category]->opacity(), 255);
  EXPECT_EQ(sparklePoints(game), c.points);
  for (stage::Node* emitter : game.find("toolCompletemakeup.plist"))
    EXPECT_EQ(emitter->localZOrder(), 100000);
  std::vector<std::string> effects = game.takeEffects();
  EXPECT_EQ(effects.front(), kTap);
  EXPECT_EQ(countOf(effects, kSparkle), int(c.points.size()));
  // Category 1 has one sparkle point and so 1 + 1 + 2 = 4 effects; categories 2 and 3 have two
  // points and 1 + 2 + 2 = 5.
  EXPECT_EQ(effects.size(), 1 + c.points.size() + 2) << "tap, sparkles, praise and a sparkle sound";

  // The item is already on the van, so a second tap must play its own sound and nothing else: no
  // sparkle, no praise.
  choose(5);
  EXPECT_THAT(game.takeEffects(), ElementsAre(kTap));
  EXPECT_EQ(picture(c.category), named("Van%d5.png", c.category));
}

INSTANTIATE_TEST_SUITE_P(EachCategory, VanChoice,
                         ::testing::Values(SparkleCase{1, {{545, 559}}},
                                           SparkleCase{2, {{242, 350}, {751, 350}}},
                                           SparkleCase{3, {{218, 100}, {751, 80}}}),
                         [](const auto& info) { return "Category" + std::to_string(info.param.category); });

TEST_F(VanDecorationTest, ACategoryChangeSlidesThePanelOutAndBackIgnoringTheButtons) {
  const stage::Vec2 home = panel->position();
  game.tapNode(*game.findOne("VanBtn2.png"));
  game.frames(3);
  game.takeEffects();
  // Still category 1's pictures, but already category 2's items.
  ASSERT_EQ(thumbnailPicture(4), "VanThumb14.png");
  // Tapped without waiting for the slide: the item goes to the category just opened, not to the
  // one whose pictures still show.
  game.tapNode(*thumbnail(4));
  EXPECT_EQ(SetItem[2], 4);
  EXPECT_EQ(SetItem[1], 1);
  EXPECT_EQ(picture(2), "Van24.png");
  EXPECT_EQ(decorations[1]->opacity(), 0);
  EXPECT_EQ(sparklePoints(game), (std::vector<stage::Vec2>{{242, 350}, {751, 350}}));
  game.takeEffects();

  // 500 units out to the right in the first half, back in the second.
  auto shiftAt = [](double t) { return float(t < kSlideHalf ? 1000 * t : 1000 * (kSlide - t)); };
  struct Moment {
    double at;  // from the category tap
    const char* thumbnail4;
  };
  // The shifts expected are 250, then about 467 on both sides of the turn, then about 33. The two
  // moments around the half are four frames apart and pin the reload of the thumbnails between
  // them.
  const Moment moments[] = {
      {0.25, "VanThumb14.png"},
      {kSlideHalf - 2 * kFrame, "VanThumb14.png"},
      {kSlideHalf + 2 * kFrame, "VanThumb24.png"},
      {kSlide - 2 * kFrame, "VanThumb24.png"},
  };
  // Three frames have already run since the tap. Each step advances only by the difference, so the
  // moments stay counted from the tap; the first one waits 0.25 - 0.05 = 0.2 s.
  double now = 3 * kFrame;
  for (const Moment& moment : moments) {
    game.advance(moment.at - now);
    now = moment.at;
    EXPECT_NEAR(panel->position().x - home.x, shiftAt(moment.at), 0.5) << "at " << moment.at;
    EXPECT_EQ(panel->position().y, home.y);
    EXPECT_EQ(thumbnailPicture(4), moment.thumbnail4) << "at " << moment.at;
    // A category button tapped meanwhile does nothing, not even its sound.
    game.tapNode(*game.findOne("VanBtn3.png"));
    EXPECT_THAT(game.takeEffects(), IsEmpty()) << "at " << moment.at;
  }
  game.advance(kSlide - now + kFrame);
  EXPECT_EQ(panel->position(), home);
  for (int place = 1; place <= 5; ++place)
    EXPECT_EQ(thumbnailPicture(place), named("VanThumb2%d.png", place));

  game.tapNode(*game.findOne("VanBtn3.png"));
  EXPECT_THAT(game.takeEffects(), ElementsAre(kTap)) << "the panel is back: buttons answer again";
  game.advance(kSlide + kFrame);
  EXPECT_EQ(thumbnailPicture(1), "VanThumb31.png");
}

TEST_F(VanDecorationTest, ACategoryChangeScrollsThePanelBackToItsTop) {
  // Place 1 is the lowest, so bringing it into view takes the panel away from its top, and the
  // category change has something to undo.
  scrollIntoView(game, *thumbnail(1));
  ASSERT_FALSE(stage::ScrollView::clipsAway(*thumbnail(1)));
  openCategory(3);
  EXPECT_TRUE(stage::ScrollView::clipsAway(*thumbnail(1)));
  EXPECT_TRUE(wellInView(game, *thumbnail(5)));
  EXPECT_TRUE(wellInView(game, *thumbnail(4)));
}

TEST_F(VanDecorationTest, ADragThatStartsOnAThumbnailScrollsAndChoosesNothing) {
  const float before = windowBox(*thumbnail(4)).midY();
  const stage::Vec2 start{windowBox(*thumbnail(4)).midX(), before};
  game.drag(start, {start.x, start.y + 120}, 12);
  // Waits as long as after a real tap, so a choice made late by the drag would still be caught
  // below.
  game.advance(kPressOver);
  EXPECT_NEAR(windowBox(*thumbnail(4)).midY(), before + 120, 1) << "the content followed the finger";
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(SetItem[1], 1);
  EXPECT_EQ(decorations[1]->opacity(), 0);
}

TEST_F(VanDecorationTest, OnlyTheShownPartOfAThumbnailTakesATap) {
  // Thumbnail 3 half under the panel's lower edge.
  const stage::Rect view = windowBox(*vanScroll(game));
  // Moves the content by the distance from the thumbnail's middle to the panel's lower edge, so
  // the middle ends on the edge: a middle 40 units above it gives a drag of -40.
  dragPanel(game, view.minY() - windowBox(*thumbnail(3)).midY());
  const stage::Rect box = windowBox(*thumbnail(3));
  ASSERT_LT(box.minY(), view.minY());
  ASSERT_GT(box.maxY(), view.minY());
  ASSERT_GT(box.minY(), 0) << "the hidden part lies on the screen";
  game.takeEffects();
  // Aims at the middle of the hidden part, between the thumbnail's bottom and the panel's edge.
  // The second tap, at the middle of the part above the edge, must choose the same thumbnail.
  game.tap({box.midX(), (box.minY() + view.minY()) / 2});
  game.advance(kPressOver);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(SetItem[1], 1);
  game.tap({box.midX(), (view.minY() + box.maxY()) / 2});
  EXPECT_EQ(SetItem[1], 3);
  EXPECT_EQ(picture(1), "Van13.png");
}

TEST_F(VanDecorationTest, EveryThumbnailCanBeScrolledIntoViewAndChosen) {
  for (int c = 1; c <= 3; ++c) {
    openCategory(c);
    // Item 1 is stored after start-up: it comes last, once another item has replaced it.
    for (int place : {2, 3, 4, 5, 1}) {
      choose(place);
      EXPECT_EQ(SetItem[c], place);
      EXPECT_EQ(picture(c), named("Van%d%d.png", c, place));
      EXPECT_EQ(decorations[c]->opacity(), 255);
    }
  }
  // By now all five items of all three categories have been put on the van, so a picture missing
  // for any of them would be listed here.
  EXPECT_THAT(game.host().engine().files().notFound(), IsEmpty());
}

TEST_F(VanDecorationTest, CompletesOnceASecondAfterTheThirdCategory) {
  choose(3, 2);
  choose(1, 4);
  openCategory(2);
  // Category 2 is open but nothing in it is chosen: opening a category must not count towards the
  // completion, however long it stays open.
  game.advance(2);
  EXPECT_FALSE(completed());
  // Tapped directly, because choose would wait out the press effect and use up part of the second
  // measured next. No scrolling is needed, as place 4 is in view after a category change.
  game.tapNode(*thumbnail(4));
  expectCompletionASecondOn(game);

  game.advance(kPressOver);
  choose(5);
  choose(1, 5);
  game.advance(2);
  const std::vector<std::string> effects = game.takeEffects();
  // Item 5 of category 2 sparkles at two points and item 5 of category 1 at one, which makes
  // three.
  EXPECT_EQ(countOf(effects, kSparkle), 3) << "later choices still sparkle";
  EXPECT_EQ(countOf(effects, kCheer), 0) << "but complete nothing again";
}

TEST_F(VanDecorationTest, TapsDoNothingWhileTheExitPopupIsOpen) {
  game.back();
  ASSERT_NE(game.layer()->getChildByTag(1010), nullptr);
  game.audio().takeCalls();
  game.tapNode(*game.findOne("VanBtn2.png"));
  game.tapNode(*thumbnail(5));
  // Lasts a whole slide, so if the button had answered, the thumbnails would have changed to
  // category 2 half-way through.
  game.advance(kSlide);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(SetItem[1], 1);
  EXPECT_EQ(thumbnailPicture(5), "VanThumb15.png");
  EXPECT_EQ(panel->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace game::testing
