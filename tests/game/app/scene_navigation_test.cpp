/*
 * Checks how a number stored in the global tempNext turns into the scene that opens. NextScene1
 * acts on the code already stored, while NextScene stores its argument and brings up the loading
 * screen first. In both cases the new scene is looked for one frame after the call, with no
 * transition running.
 */
#include "game/app/scene_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/label.h"
#include "game/app/globals.h"
#include "tests/support/activity_scenes.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;

struct CodeCase {
  int32_t code;
  std::string scene;  // what opens; the main screen stays for a code that names nothing
};

class SceneCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SceneCodes, OpenTheirSceneOnTheNextFrameAndKeepTheCode) {
  GameFixture game;
  game.advance(1);
  tempNext = GetParam().code;
  NextScene1();
  // The call only requests the change: the old scene is still the running one until a frame has
  // run.
  EXPECT_EQ(game.sceneName(), "MainScreen");
  game.frames(1);
  EXPECT_EQ(game.sceneName(), GetParam().scene) << "code " << GetParam().code;
  EXPECT_FALSE(game.director().inTransition());
  EXPECT_EQ(tempNext, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, SceneCodes,
                         ::testing::Values(CodeCase{0, "LevelScreen"}, CodeCase{1, testing::activityScene(1)},
                                           CodeCase{4, testing::activityScene(4)},
                                           CodeCase{8, testing::activityScene(8)},
                                           CodeCase{100, "MainScreen"}, CodeCase{9, "MainScreen"},
                                           CodeCase{99, "MainScreen"}, CodeCase{-1, "MainScreen"}));

TEST(SceneCodes, CodesThatNameNothingLeaveTheSameSceneInPlace) {
  GameFixture game;
  game.advance(1);
  // The game already stands on MainScreen, so its name cannot tell a scene left alone from a fresh
  // one of the same kind. Comparing the pointer can.
  stage::Scene* before = game.director().runningScene();
  for (int32_t code : {9, 99, -1}) {
    tempNext = code;
    NextScene1();
    game.frames(1);
    EXPECT_EQ(game.director().runningScene(), before) << "code " << code;
  }
}

TEST(SceneCodes, EachLevelButtonOpensItsOwnActivity) {
  for (int level = 1; level <= 8; ++level) {
    // A new game for each level, so that each button is tapped from a fresh start rather than from
    // the activity opened before.
    GameFixture game;
    game.openActivity(level);
    EXPECT_EQ(game.sceneName(), testing::activityScene(level)) << "level " << level;
    EXPECT_EQ(ViewNo, level);
  }
}

TEST(SceneCodes, AStandInShowsTheNumberOfTheLevelItStandsFor) {
  GameFixture game;
  game.openStandIn(6);
  auto* label = game.findFirst<stage::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "6");
  EXPECT_EQ(game.find("Level6.png").size(), 1u);
}

TEST(NextSceneCode, StoresTheCodeAndShowsTheLoadingScreenAtOnce) {
  GameFixture game;
  game.advance(1);
  NextScene(7);
  EXPECT_EQ(tempNext, 7);
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "Loading");
  EXPECT_FALSE(game.director().inTransition());
}

}  // namespace
}  // namespace game
