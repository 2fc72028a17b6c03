// Level 4 played as a child would: from the level map, dragging each tool over what looks dirty,
// following the hand to the repair, on to the next level.
#include <gtest/gtest.h>

#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"
#include "tests/support/play/activity_players.h"
#include "tests/support/play/fixture_screen.h"

namespace game::testing {
namespace {

TEST(TruckPlay, AChildCleansTheTruckFromTheMapToTheNextLevel) {
  GameFixture game;
  FixtureScreen child(game);
  game.openActivity(4);
  ASSERT_EQ(game.sceneName(), "TruckCleaning");
  ASSERT_TRUE(playTruck(child));
  stage::Node* next = game.findOne("uiNext.png");
  ASSERT_GT(next->scaleX(), 0.5f);
  game.tapNode(*next);
  game.advance(0.5);
  EXPECT_EQ(game.sceneName(), "Loading");
  game.advance(4.5);
  EXPECT_EQ(game.sceneName(), activityScene(5));
  EXPECT_EQ(ViewNo, 5);
  EXPECT_TRUE(game.host().engine().files().notFound().empty())
      << *game.host().engine().files().notFound().begin();
}

}  // namespace
}  // namespace game::testing
