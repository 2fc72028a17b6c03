// A child's play drawn only where each frame changed looks exactly as if every frame were drawn in full.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/full_redraw_check.h"
#include "tests/support/game_fixture.h"
#include "tests/support/test_paths.h"

namespace game::testing {
namespace {

// Plays the README's demo script (menus, the truck rubbed, repaired and finished, the loading screen,
// the next activity) and compares the frame with a full redraw after every frame and every touch.
TEST(DamageDrawingInPlay, EveryFrameOfTheDemoEqualsAFullRedraw) {
  GameFixture game;
  stage::testing::FullRedrawCheck check(game.director());
  std::ifstream script(stage::testing::sourceDir() + "/scripts/demo.drive");
  ASSERT_TRUE(script) << "the demo script is missing";
  std::string line;
  int lineNumber = 0;
  while (std::getline(script, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string command;
    words >> command;
    float x = 0, y = 0;
    if (command == "wait") {
      double seconds = 0;
      words >> seconds;
      for (long frame = std::lround(seconds * 60); frame > 0; --frame) {
        game.frames(1);
        ASSERT_TRUE(check.framesAgree()) << "script line " << lineNumber << ": " << line;
      }
      continue;
    }
    words >> x >> y;
    if (command == "tap") game.tap({x, y});
    if (command == "down") game.down({x, y});
    if (command == "move") game.move({x, y});
    if (command == "up") game.up({x, y});
    if (command == "key") game.back();
    ASSERT_TRUE(check.framesAgree()) << "script line " << lineNumber << ": " << line;
  }
  EXPECT_GT(lineNumber, 20) << "the demo plays too little to show anything";
}

}  // namespace
}  // namespace game::testing
