#include <gtest/gtest.h>

#include "game/app/globals.h"
#include "tests/game/activities/candy/kitchen_walk.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

// Level 6 played from the level map to the next level as a child plays it: follow the hint hand, drag
// what it points at to where it goes, tap where it taps; drags and taps only, on the placeholder pack,
// everything read from the screen in window coordinates.
TEST(CandyMakingPlay, AChildPlaysLevel6FromTheMapToTheNextLevel) {
  GameFixture game;
  FixtureScreen child(game);
  game.openLevelMap();
  game.tapNode(*game.findOne("Level6.png"));
  ASSERT_TRUE(advanceUntil(
      game, [&] { return game.sceneName() == "CandyMaking"; }, 2));
  ASSERT_TRUE(playCandyMaking(child)) << "no Next button";

  game.tapNode(*game.findOne("uiNext.png"));
  ASSERT_TRUE(advanceUntil(
      game, [&] { return game.sceneName() == "Loading"; }, 1));
  EXPECT_EQ(ViewNo, 7);
  EXPECT_TRUE(advanceUntil(
      game, [&] { return game.sceneName() == activityScene(7); }, 6));
}

}  // namespace
}  // namespace game::testing
