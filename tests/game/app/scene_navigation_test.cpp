#include "game/app/scene_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/label.h"
#include "game/app/globals.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;

struct CodeCase {
  int32_t code;
  const char* scene;  // what opens; the main screen stays for a code that names nothing
};

class SceneCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SceneCodes, OpenTheirSceneOnTheNextFrameAndKeepTheCode) {
  GameFixture game;
  game.advance(1);
  tempNext = GetParam().code;
  NextScene1();
  EXPECT_EQ(game.sceneName(), "MainScreen");
  game.frames(1);
  EXPECT_EQ(game.sceneName(), GetParam().scene) << "code " << GetParam().code;
  EXPECT_FALSE(game.director().inTransition());
  EXPECT_EQ(tempNext, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, SceneCodes,
                         ::testing::Values(CodeCase{0, "LevelScreen"}, CodeCase{1, "StandInActivity"},
                                           CodeCase{4, "StandInActivity"}, CodeCase{8, "StandInActivity"},
                                           CodeCase{100, "MainScreen"}, CodeCase{9, "MainScreen"},
                                           CodeCase{99, "MainScreen"}, CodeCase{-1, "MainScreen"}));

TEST(SceneCodes, CodesThatNameNothingLeaveTheSameSceneInPlace) {
  GameFixture game;
  game.advance(1);
  stage::Scene* before = game.director().runningScene();
  for (int32_t code : {9, 99, -1}) {
    tempNext = code;
    NextScene1();
    game.frames(1);
    EXPECT_EQ(game.director().runningScene(), before) << "code " << code;
  }
}

TEST(SceneCodes, EachActivityShowsItsOwnNumber) {
  for (int level = 1; level <= 8; ++level) {
    GameFixture game;
    game.openActivity(level);
    auto* label = game.findFirst<stage::Label>();
    ASSERT_NE(label, nullptr) << "level " << level;
    EXPECT_EQ(label->string(), std::to_string(level));
    EXPECT_EQ(game.find("Level" + std::to_string(level) + ".png").size(), 1u);
  }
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
