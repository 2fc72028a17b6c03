// A child makes the girl up on level 2 and dresses her on level 3, by tapping what shows on the screen
// of the placeholder pack, and goes on through the loading screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/activities/level_play.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

// Each category's third item.
const std::vector<std::string> kThirdMakeup{"MV13.png", "MV23.png", "MV33.png",
                                            "MV43.png", "MV53.png", "MV63.png"};

TEST(BeautyLevels, AChildMakesUpAndDressesTheGirlByTapping) {
  GameFixture game;
  FixtureScreen screen(game);
  game.openActivity(2);
  ASSERT_EQ(game.sceneName(), "MakeUp");
  game.advance(0.6);
  ASSERT_TRUE(playPicker(screen, kMakeUpScreen, {3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(worn(screen, kMakeUpScreen.body, 6, 10), kThirdMakeup) << "each category shows its item";
  goOn(game, 3);
  if (HasFatalFailure()) return;

  game.advance(0.6);
  EXPECT_EQ(worn(screen, kMakeUpScreen.body, 6, 10), kThirdMakeup) << "the girl wears her make-up";
  // The clothes on the rail from their second page, the accessories from the shelves.
  ASSERT_TRUE(playPicker(screen, kDressupScreen, {8, 8, 8, 3, 3, 3}));
  for (const char* wornNow : {"DV28.png", "DV38.png", "DV43.png", "DV53.png", "DV63.png"})
    EXPECT_EQ(game.findOne(wornNow)->opacity(), 255) << wornNow;
  goOn(game, 4);
}

}  // namespace
}  // namespace game::testing
