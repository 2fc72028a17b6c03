#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

// A child's way through a finished level: tap what shows, then Next and the loading screen.
namespace game::testing {

// Taps the only node showing `picture`; fails the test when there is none.
inline void tapPicture(GameFixture& game, const std::string& picture) {
  if (stage::Node* node = game.findOne(picture)) game.tapNode(*node);
}

inline bool nextShows(GameFixture& game) {
  stage::Node* next = game.findOne("uiNext.png");
  return next && next->scaleX() > 0;
}

// Next, the loading screen, and the level after it.
inline void goOn(GameFixture& game, int nextLevel) {
  constexpr double kLoading = 4;
  ASSERT_TRUE(nextShows(game));
  tapPicture(game, "uiNext.png");
  game.advance(0.5);
  EXPECT_EQ(game.sceneName(), "Loading");
  game.advance(kLoading);
  EXPECT_EQ(game.sceneName(), activityScene(nextLevel));
  EXPECT_EQ(ViewNo, nextLevel);
}

}  // namespace game::testing
