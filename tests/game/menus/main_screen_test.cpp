#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/globals.h"
#include "tests/game/menus/menu_walk.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Music calls as "op name loop value", so one list shows their order and their arguments.
std::vector<std::string> musicCalls(std::vector<stage::AudioCall> calls) {
  std::vector<std::string> out;
  for (const stage::AudioCall& call : calls) {
    switch (call.op) {
      case stage::AudioOp::Music:
        out.push_back(std::string("music ") + call.name + (call.loop ? " loop" : " once"));
        break;
      case stage::AudioOp::MusicStop:
        out.push_back("musicStop");
        break;
      case stage::AudioOp::MusicVolume:
        out.push_back("musicVolume " + std::to_string(call.value));
        break;
      case stage::AudioOp::EffectsVolume:
        out.push_back("effectsVolume " + std::to_string(call.value));
        break;
      default:
        break;
    }
  }
  return out;
}

const std::vector<std::string> kTitleMusic = {"musicStop", "music MAIN SCREEN.mp3 loop", "musicVolume 1.000000",
                                              "effectsVolume 1.000000", "musicVolume 1.000000"};

TEST(MainScreenMusic, RestartsOnEveryCreationAndCarriesOnOverTheMap) {
  GameFixture game;
  EXPECT_EQ(musicCalls(game.audio().takeCalls()), kTitleMusic) << "at launch";

  walkToMap(game);
  game.advance(1);
  EXPECT_THAT(musicCalls(game.audio().takeCalls()), IsEmpty()) << "the map keeps the title music";

  game.tapNode(*game.findOne("uiHome.png"));
  game.advance(0.5);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  EXPECT_EQ(musicCalls(game.audio().takeCalls()), kTitleMusic) << "back from the map";

  walkToMap(game);
  game.back();
  game.frames(1);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  EXPECT_EQ(musicCalls(game.audio().takeCalls()), kTitleMusic) << "back key from the map";
}

// The back key only counts once the screen has been showing for 0.5 s, on every creation.
struct BackKeyDelayCase {
  bool fromMap;      // the main screen reached again from the map, not at launch
  int framesBefore;  // frames the screen has run
  bool opens;
};

class MainScreenBackKeyDelay : public ::testing::TestWithParam<BackKeyDelayCase> {};

TEST_P(MainScreenBackKeyDelay, OpensThePopupOnlyAfterHalfASecond) {
  const BackKeyDelayCase& c = GetParam();
  GameFixture game;
  if (c.fromMap) {
    walkToMap(game);
    game.back();  // the main screen starts with the next frame
  }
  game.frames(c.framesBefore);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.back();
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), c.opens ? 1u : 0u);
  game.advance(1);
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), c.opens ? 1u : 0u) << "a key too early is not kept for later";
}

INSTANTIATE_TEST_SUITE_P(Frames, MainScreenBackKeyDelay,
                         ::testing::Values(BackKeyDelayCase{false, 0, false}, BackKeyDelayCase{false, 29, false},
                                           BackKeyDelayCase{false, 30, true}, BackKeyDelayCase{false, 90, true},
                                           BackKeyDelayCase{true, 29, false}, BackKeyDelayCase{true, 30, true}));

TEST(MainScreenBackKey, OpensClosesAndOpensAgain) {
  GameFixture game;
  openPopupOnMain(game);
  game.back();
  EXPECT_THAT(game.find("ExitYesBtn.png"), IsEmpty());
  game.back();
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  game.otherKey();
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), 1u) << "other keys are ignored";
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST(MainScreenPlay, OpensTheMapAfterPointFourSeconds) {
  GameFixture game;
  game.audio().takeCalls();
  stage::Node* play = game.findOne("MainPlay.png");
  game.tapNode(*play);
  const std::vector<std::string> effects = game.takeEffects();
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0], "Other button.mp3");
  EXPECT_EQ(effects[1], "PARTICLE1.mp3");
  EXPECT_THAT(effects[2], ::testing::MatchesRegex("Sparkle [1-4]\\.mp3"));

  const auto bursts = game.find("toolCompletemakeup.plist");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->position(), play->position());
  EXPECT_EQ(bursts[0]->localZOrder(), 100000);

  game.frames(23);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(isMainScreen);
  game.frames(2);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_FALSE(game.director().inTransition()) << "the map opens straight away, not through a fade";
  EXPECT_EQ(tempNext, 0);
  EXPECT_FALSE(isMainScreen);
}

TEST(MainScreenPlay, ReleaseOutsideThePlayButtonDoesNothing) {
  GameFixture game;
  game.audio().takeCalls();
  stage::Node* play = game.findOne("MainPlay.png");
  game.down(play->parent()->convertToWorldSpace(play->position()));
  game.up({900, 700});
  game.advance(1);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST(MainScreenPlay, IsBlockedWhileThePopupIsOpen) {
  GameFixture game;
  openPopupOnMain(game);
  game.tapNode(*game.findOne("MainPlay.png"));
  game.advance(1);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(isMainScreen);
}

// Once Play is taken the screen is leaving: a popup opened now would be dropped by the scene change with
// the rectangle banner still showing.
struct BackAfterPlayCase {
  double playAt;
  double backAfter;
};

class MainScreenBackAfterPlay : public ::testing::TestWithParam<BackAfterPlayCase> {};

TEST_P(MainScreenBackAfterPlay, IsIgnored) {
  const BackAfterPlayCase& c = GetParam();
  GameFixture game;
  game.advance(c.playAt);
  game.ads().takeCalls();
  game.tapNode(*game.findOne("MainPlay.png"));
  game.advance(c.backAfter);
  ASSERT_EQ(game.sceneName(), "MainScreen");
  game.back();
  EXPECT_THAT(game.find("ExitYesBtn.png"), IsEmpty());
  game.advance(0.5);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_THAT(game.takeAdMethods(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Times, MainScreenBackAfterPlay,
                         ::testing::Values(BackAfterPlayCase{0.6, 0.1},     // key listener already on
                                           BackAfterPlayCase{0.2, 0.35}));  // key listener comes on after Play

}  // namespace
}  // namespace game::testing
