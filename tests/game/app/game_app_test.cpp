/*
 * Checks what launching the game sets up and how it goes to the background and back. Building a
 * GameFixture launches the app, after which the tests read the scale globals, the director's
 * settings, the search folders and the seeded item table. Two tests stand apart: one builds bare
 * GameApp objects to check which is current, the other compares the order of recorded audio calls.
 */
#include "game/app/game_app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/globals.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;

struct ScreenCase {
  stage::Size screen;
  float iSy;
};

class ScreenFit : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFit, LayersSqueezeOnlyOnScreensNarrowerThanFourByThree) {
  // The screen has to be given at construction, because launching is what computes the globals
  // read below.
  GameFixture game({.screen = GetParam().screen});
  EXPECT_FLOAT_EQ(iSy, GetParam().iSy);
  EXPECT_FLOAT_EQ(iSx, 0.8f);
  EXPECT_FLOAT_EQ(bgS, 1.25390625f);
  EXPECT_FLOAT_EQ(iDiffX, 130);
  EXPECT_FLOAT_EQ(iDiffBtnX, 130);
  // Whatever the screen, the game then works in the design area.
  EXPECT_EQ(game.director().windowSize(), stage::Size(1024, 768));
}

// On 1280 x 1024 the shape is 1.25, and 1.25 divided by 4/3 is 0.9375. Wider screens would come
// out above 1, as 1920 x 1080 does with about 1.33, but they stay at 1.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFit,
                         ::testing::Values(ScreenCase{{1920, 1080}, 1.0f},       // 16:9
                                           ScreenCase{{2340, 1080}, 1.0f},       // 19.5:9
                                           ScreenCase{{1024, 768}, 1.0f},        // 4:3
                                           ScreenCase{{2048, 1536}, 1.0f},       // 4:3
                                           ScreenCase{{1280, 1024}, 0.9375f}));  // 5:4

TEST(GameAppLaunch, SetsUpTheEngineAndOpensTheMainScreen) {
  GameFixture game;
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(game.host().hasSurface());
  EXPECT_FALSE(game.director().displayStats());
  EXPECT_DOUBLE_EQ(game.director().frameInterval(), 1.0 / 60);
  EXPECT_EQ(game.host().engine().files().searchFolders(),
            (std::vector<std::string>{"Resources", "Common", "DressupView", "MainScreen", "MakeupView",
                                      "CandyDecoration", "VanDecoration", "FaceSpa", "EatingView",
                                      "TruckCleaning", "CandyMaking"}));
  const stage::ContextAttributes surface = GameApp().contextAttributes();
  EXPECT_EQ(std::vector<int>({surface.red, surface.green, surface.blue, surface.alpha, surface.depth,
                              surface.stencil, surface.samples}),
            std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

TEST(GameAppLaunch, SeedsTheFirstTwentyItemsOnly) {
  GameFixture game;
  // Items count from 1: index 0 stays unset, 1 to 20 are set, and 21 to 99 stay 0.
  EXPECT_EQ(SetItem[0], 0);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(SetItem[i], 1) << "SetItem[" << i << "]";
  for (int i = 21; i < 100; ++i) EXPECT_EQ(SetItem[i], 0) << "SetItem[" << i << "]";
  EXPECT_EQ(ViewNo, 1);
  EXPECT_EQ(tempNext, 100);
  EXPECT_TRUE(isMainScreen);
}

TEST(GameAppLaunch, ANewerAppTakesOverFromTheOlderOne) {
  auto first = std::make_unique<GameApp>();
  auto second = std::make_unique<GameApp>();
  EXPECT_EQ(GameApp::current(), second.get());
  // Destroying the older app must leave the pointer alone, since it already belongs to the newer
  // one. Only the end of the current app clears it.
  first.reset();
  EXPECT_EQ(GameApp::current(), second.get());
  second.reset();
  EXPECT_EQ(GameApp::current(), nullptr);
}

std::vector<stage::AudioOp> ops(const std::vector<stage::AudioCall>& calls) {
  std::vector<stage::AudioOp> result;
  for (const auto& call : calls) result.push_back(call.op);
  return result;
}

TEST(GameAppBackground, PausesEngineMusicAndEffectsAndResumesThemInThatOrder) {
  GameFixture game;
  // Launch sounds are played and then dropped, so the lists below hold only what the two switches
  // cause.
  game.advance(1);
  game.audio().takeCalls();

  game.background();
  EXPECT_TRUE(game.director().isPaused());
  EXPECT_EQ(ops(game.audio().takeCalls()),
            (std::vector{stage::AudioOp::MusicPause, stage::AudioOp::PauseAll}));

  // Music comes before effects here as well; the order of pausing is repeated, not reversed.
  game.foreground();
  EXPECT_FALSE(game.director().isPaused());
  EXPECT_EQ(ops(game.audio().takeCalls()),
            (std::vector{stage::AudioOp::MusicResume, stage::AudioOp::ResumeAll}));
}

}  // namespace
}  // namespace game
