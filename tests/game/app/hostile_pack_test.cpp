// An art pack with damaged files: each is named in one warning and the game goes on to the level map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_fixture.h"
#include "tests/support/hostile_assets.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_lines.h"

namespace game::testing {
namespace {

using stage::testing::HostileAsset;
using stage::testing::linesOf;

// Plays from launch to the level map, drawing the frames around the Play tap (the burst of particles).
std::string playToTheLevelMap(GameFixture& game) {
  game.advance(0.6);
  if (stage::Node* play = game.findOne("MainPlay.png")) game.tapNode(*play);
  for (int i = 0; i < 6; ++i) {
    game.frames(1);
    game.pixel(512, 384);
  }
  game.advance(0.4);
  game.frames(1);
  return game.sceneName();
}

class HostilePack : public ::testing::TestWithParam<HostileAsset> {};

TEST_P(HostilePack, NamesTheFileOnceAndReachesTheLevelMap) {
  const HostileAsset& asset = GetParam();
  stage::testing::LinkedPack pack(stage::testing::assetPackDir());
  pack.damage(asset);
  const std::string name = std::filesystem::path(asset.file).filename().string();

  ::testing::internal::CaptureStderr();
  std::string scene;
  {
    GameFixture game({.assetRoot = pack.dir()});
    scene = playToTheLevelMap(game);
  }
  const std::vector<std::string> warnings = linesOf(::testing::internal::GetCapturedStderr());

  EXPECT_EQ(scene, "LevelScreen");
  if (asset.outcome == HostileAsset::Outcome::Taken) {
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  } else {
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePack, ::testing::ValuesIn(stage::testing::hostileAssets()),
                         [](const auto& info) { return std::string(info.param.what); });

// Windows of extreme shapes scale the design area to almost nothing along one side.
TEST(ExtremeWindow, DrawsTheWayToTheLevelMap) {
  for (const stage::Size screen : {stage::Size{1, 3000}, stage::Size{3000, 1}, stage::Size{1, 1}}) {
    GameFixture game({.screen = screen});
    EXPECT_EQ(playToTheLevelMap(game), "LevelScreen") << screen.width << " x " << screen.height;
  }
}

}  // namespace
}  // namespace game::testing
