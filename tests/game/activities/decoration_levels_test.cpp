// A child decorates the van on level 5 and the candy on level 7 by tapping what shows on the screen of
// the placeholder pack, dragging the van's panel where a thumbnail is out of view, and goes on through
// the loading screens.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/level_play.h"
#include "tests/game/activities/truck/van_panel.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

// Longer than the van's panel takes to slide out and back.
constexpr double kPanelSlide = 1.05;

TEST(DecorationLevels, AChildDecoratesTheVanScrollingItsPanelWhereNeeded) {
  GameFixture game;
  game.openActivity(5);
  ASSERT_EQ(game.sceneName(), "VanDecoration");
  game.advance(0.6);
  // Item 5 shows at the panel's top; items 2 and 3 lie further down its content.
  const int items[] = {2, 5, 3};
  for (int c = 1; c <= 3; ++c) {
    tapPicture(game, named("VanBtn%d.png", c));
    game.advance(kPanelSlide);
    const std::string thumbnail = named("VanThumb%d%d.png", c, items[c - 1]);
    scrollIntoView(game, *game.findOne(thumbnail));
    tapPicture(game, thumbnail);
    game.advance(0.5);
    EXPECT_NE(game.findOne(named("Van%d%d.png", c, items[c - 1])), nullptr) << "category " << c;
  }
  game.advance(1);
  goOn(game, 6);
}

TEST(DecorationLevels, AChildDecoratesTheCandy) {
  GameFixture game;
  game.openActivity(7);
  ASSERT_EQ(game.sceneName(), "CandyDecoration");
  game.advance(0.6);
  for (int c : {1, 3, 4, 2, 5}) {
    tapPicture(game, named("CandyBtn%d.png", c));
    game.advance(0.5);
    tapPicture(game, named("CandyThumb%d4.png", c));
    game.advance(0.5);
    EXPECT_EQ(game.findOne(named("Candy%d4.png", c))->opacity(), 255) << "category " << c;
  }
  EXPECT_NE(game.findOne("CandyUp34.png"), nullptr);
  game.advance(1);
  goOn(game, 8);
}

}  // namespace
}  // namespace game::testing
