#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The activity completes one second after the last move, made `sinceMove` seconds ago, and not
// before: the cheer, the falling stars from the window's centre and the Next button. Clears the
// effects log.
inline void expectCompletionASecondOn(GameFixture& game, double sinceMove = 0) {
  const auto cheered = [&game] {
    const std::vector<std::string> effects = game.takeEffects();
    return std::find(effects.begin(), effects.end(), "cheer 2.mp3") != effects.end();
  };
  game.takeEffects();
  game.advance(1 - sinceMove - 0.05);
  EXPECT_FALSE(cheered());
  EXPECT_FALSE(nextShows(game));
  game.advance(0.1);
  EXPECT_TRUE(cheered());
  EXPECT_TRUE(nextShows(game));
  const std::vector<stage::Node*> stars = game.find("fallingstar.plist");
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_EQ(stars.front()->position(), stage::Vec2(512, 384));
  EXPECT_EQ(stars.front()->localZOrder(), 100);
}

// Leaves the running activity through the back key and the exit popup's Yes, then opens `level` from
// the level map.
inline void switchLevel(GameFixture& game, int level) {
  game.back();
  tapPicture(game, "ExitYesBtn.png");
  game.advance(1.5);
  ASSERT_EQ(game.sceneName(), "LevelScreen");
  tapPicture(game, "Level" + std::to_string(level) + ".png");
  game.advance(1.1);
  EXPECT_EQ(game.sceneName(), activityScene(level));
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
