#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/node.h"
#include "tests/support/game_fixture.h"

// The ways a child gets around the menus, built from taps, keys and time only.
namespace game::testing {

inline constexpr double kFrame = 1.0 / 60;

// The name of level n's picture on the map.
inline std::string levelPicture(int level) { return "Level" + std::to_string(level) + ".png"; }

// Launch to the level map through Play; leaves the logs empty.
inline void walkToMap(GameFixture& game) {
  game.tapNode(*game.findOne("MainPlay.png"));
  game.advance(0.5);
  ASSERT_EQ(game.sceneName(), "LevelScreen");
  game.audio().takeCalls();
  game.ads().takeCalls();
}

// Launch to activity `level` through Play and the level button, past the activity's own back-key delay;
// leaves the logs empty.
inline void walkToActivity(GameFixture& game, int level) {
  walkToMap(game);
  game.tapNode(*game.findOne(levelPicture(level)));
  game.advance(1.1);
  ASSERT_NE(game.sceneName(), "LevelScreen");
  game.advance(0.5);
  game.audio().takeCalls();
  game.ads().takeCalls();
}

// Opens the exit popup with the back key once the main screen listens for it; leaves the logs empty.
inline void openPopupOnMain(GameFixture& game) {
  game.advance(0.5);
  game.back();
  ASSERT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  game.audio().takeCalls();
  game.ads().takeCalls();
}

// Launch to activity `level` and open the exit popup there with the back key; leaves the logs empty.
inline void openPopupInActivity(GameFixture& game, int level) {
  walkToActivity(game, level);
  if (::testing::Test::HasFatalFailure()) return;
  game.back();
  ASSERT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  game.audio().takeCalls();
  game.ads().takeCalls();
}

}  // namespace game::testing
