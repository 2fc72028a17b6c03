// A child decorates the van on level 5 and the candy on level 7 by tapping what shows on the screen of
// the placeholder pack, dragging the van's panel where a thumbnail is out of view, and goes on through
// the loading screens.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

TEST(DecorationLevels, AChildDecoratesTheVanScrollingItsPanelWhereNeeded) {
  GameFixture game;
  FixtureScreen child(game);
  game.openActivity(5);
  ASSERT_EQ(game.sceneName(), "VanDecoration");
  game.advance(0.6);
  // Item 5 shows at the panel's top; items 2 and 3 lie further down its content.
  ASSERT_TRUE(playPicker(child, kVanScreen, {2, 5, 3}));
  for (const char* decoration : {"Van12.png", "Van25.png", "Van33.png"})
    EXPECT_NE(game.findOne(decoration), nullptr) << decoration;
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
