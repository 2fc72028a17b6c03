// A child makes the girl up on level 2 and dresses her on level 3, by tapping what shows on the screen
// of the placeholder pack, and goes on through the loading screens.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/activities/beauty/picker_play.h"
#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

TEST(BeautyLevels, AChildMakesUpAndDressesTheGirlByTapping) {
  GameFixture game;
  game.openActivity(2);
  ASSERT_EQ(game.sceneName(), "MakeUp");
  game.advance(0.6);
  // Each category's third item, waiting for the animated ones to finish.
  const double settle[] = {1.7, 0.5, 0.5, 4.1, 0.5, 0.5};
  for (int c = 1; c <= 6; ++c) {
    tapPicture(game, named("MVBtn%d.png", c));
    game.advance(0.5);
    tapPicture(game, named("MVthumb%d3.png", c));
    game.advance(settle[c - 1]);
    EXPECT_NE(game.findOne(named("MV%d3.png", c)), nullptr) << "category " << c << " shows its item";
  }
  game.advance(1);
  goOn(game, 3);
  if (HasFatalFailure()) return;

  game.advance(0.6);
  for (int c = 1; c <= 6; ++c) EXPECT_NE(game.findOne(named("MV%d3.png", c)), nullptr) << "make-up " << c;
  // The clothes on the rail from their second page, the accessories from the shelves.
  for (int c = 1; c <= 6; ++c) {
    tapPicture(game, named("DVbtn%d.png", c));
    game.advance(0.5);
    if (c <= 3) {
      tapPicture(game, "DVright.png");
      game.advance(0.5);
    }
    const int item = c <= 3 ? 8 : 3;
    tapPicture(game, named("DVthumb%d%d.png", c, item));
    game.advance(0.5);
  }
  game.advance(1);
  for (const char* worn : {"DV28.png", "DV38.png", "DV43.png", "DV53.png", "DV63.png"})
    EXPECT_EQ(game.findOne(worn)->opacity(), 255) << worn;
  goOn(game, 4);
}

}  // namespace
}  // namespace game::testing
