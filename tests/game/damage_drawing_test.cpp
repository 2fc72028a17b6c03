// A child's play drawn only where each frame changed looks exactly as if every frame were drawn in full.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/full_redraw_check.h"
#include "tests/support/game_fixture.h"
#include "tests/support/test_paths.h"
#include "tools/common/script_player.h"

namespace game::testing {
namespace {

// Plays the README's demo script (menus, the truck rubbed, repaired and finished, the loading screen,
// the next activity) and compares the frame with a full redraw after every frame and every touch.
TEST(DamageDrawingInPlay, EveryFrameOfTheDemoEqualsAFullRedraw) {
  GameFixture game;
  stage::testing::FullRedrawCheck check(game.director());
  int lineNumber = 0;
  std::string line;
  tools::ScriptPlayer player(
      game.host(), [&] { EXPECT_TRUE(check.framesAgree()) << "script line " << lineNumber << ": " << line; });
  std::ifstream script(stage::testing::sourceDir() + "/scripts/demo.drive");
  ASSERT_TRUE(script) << "the demo script is missing";
  while (std::getline(script, line) && !::testing::Test::HasFailure()) {
    ++lineNumber;
    EXPECT_TRUE(player.play(line)) << "script line " << lineNumber << ": " << line;
  }
  EXPECT_GT(lineNumber, 20) << "the demo plays too little to show anything";
}

}  // namespace
}  // namespace game::testing
