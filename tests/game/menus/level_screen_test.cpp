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

bool stoppedAllEffects(const std::vector<stage::AudioCall>& calls) {
  for (const stage::AudioCall& call : calls) {
    if (call.op == stage::AudioOp::StopAll) return true;
  }
  return false;
}

class LevelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { walkToMap(game); }

  stage::Node& level(int n) { return *game.findOne(levelPicture(n)); }

  GameFixture game;
};

class LevelChoice : public LevelScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelChoice, OpensItsActivityOneSecondLaterAfterAnInterstitial) {
  const int n = GetParam();
  stage::Node& button = level(n);
  game.tapNode(button);
  EXPECT_EQ(ViewNo, n);
  EXPECT_THAT(game.takeEffects(), ElementsAre("PARTICLE1.mp3"));
  const auto bursts = game.find("toolCompletemakeup.plist");
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->position(), button.position());
  EXPECT_EQ(bursts[0]->parent(), button.parent());

  game.frames(59);
  EXPECT_THAT(game.takeAdMethods(), IsEmpty());
  game.frames(1);
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("interstitialAd"));
  EXPECT_EQ(game.sceneName(), "LevelScreen") << "the interstitial comes before the activity";
  game.frames(1);
  EXPECT_NE(game.sceneName(), "LevelScreen");
  EXPECT_NE(game.sceneName(), "Loading") << "a level opens directly";
  EXPECT_FALSE(game.director().inTransition());
  EXPECT_EQ(tempNext, n);
  EXPECT_EQ(ViewNo, n);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelChoice, ::testing::Range(1, 9));

TEST_F(LevelScreenTest, NothingElseAnswersDuringTheSecondAfterALevel) {
  game.tapNode(level(6));
  game.takeEffects();
  game.advance(0.5);
  game.tapNode(level(2));
  game.tapNode(*game.findOne("uiMore.png"));
  game.tapNode(*game.findOne("uiHome.png"));
  game.back();
  EXPECT_EQ(ViewNo, 6);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_THAT(game.takeAdMethods(), IsEmpty());
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  game.advance(0.6);
  EXPECT_EQ(tempNext, 6);
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("interstitialAd"));
}

TEST_F(LevelScreenTest, TheSecondWaitsWhileTheAppIsInTheBackground) {
  game.tapNode(level(3));
  game.frames(30);
  game.background();
  game.advance(5);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  game.foreground();
  game.ads().takeCalls();
  game.frames(29);
  EXPECT_THAT(game.takeAdMethods(), IsEmpty());
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  game.frames(1);
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("interstitialAd"));
  game.frames(1);
  EXPECT_EQ(tempNext, 3);
  EXPECT_NE(game.sceneName(), "LevelScreen");
}

// More opens the page and then rests for 3 s, during which it ignores touches.
struct MoreCase {
  int framesBetween;
  bool opensAgain;
};

class LevelScreenMore : public LevelScreenTest, public ::testing::WithParamInterface<MoreCase> {};

TEST_P(LevelScreenMore, IgnoresASecondTapWithinThreeSeconds) {
  const MoreCase& c = GetParam();
  stage::Node& more = *game.findOne("uiMore.png");
  game.tapNode(more);
  EXPECT_THAT(game.takeEffects(), ElementsAre("Other button.mp3"));
  EXPECT_THAT(game.takeAdMethods(), ElementsAre("moreApps"));
  game.frames(c.framesBetween);
  game.tapNode(more);
  if (c.opensAgain) {
    EXPECT_THAT(game.takeAdMethods(), ElementsAre("moreApps"));
  } else {
    EXPECT_THAT(game.takeAdMethods(), IsEmpty());
  }
  EXPECT_EQ(game.sceneName(), "LevelScreen");
}

INSTANTIATE_TEST_SUITE_P(Gaps, LevelScreenMore,
                         ::testing::Values(MoreCase{0, false}, MoreCase{30, false}, MoreCase{179, false},
                                           MoreCase{180, true}));

TEST_F(LevelScreenTest, HomeStopsTheEffectsAndOpensTheMainScreen) {
  game.tapNode(*game.findOne("uiHome.png"));
  EXPECT_THAT(game.takeEffects(), ElementsAre("Other button.mp3"));
  game.frames(23);
  EXPECT_FALSE(stoppedAllEffects(game.audio().takeCalls()));
  game.frames(1);
  EXPECT_TRUE(stoppedAllEffects(game.audio().takeCalls()));
  EXPECT_EQ(tempNext, 100);
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "MainScreen");
}

TEST_F(LevelScreenTest, BackKeyLeavesAtOnceWithoutASound) {
  game.back();
  EXPECT_EQ(tempNext, 100);
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "MainScreen");
  const auto calls = game.audio().takeCalls();
  EXPECT_FALSE(stoppedAllEffects(calls));
  for (const stage::AudioCall& call : calls) EXPECT_NE(call.op, stage::AudioOp::Effect) << call.name;
}

TEST_F(LevelScreenTest, OtherKeysAreIgnored) {
  game.otherKey();
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_EQ(tempNext, 0);
}

// Points of the map's own coordinates where no button lies.
constexpr stage::Vec2 kEmptyPlaces[] = {{60, 250}, {1000, 250}, {380, 40}, {-100, 300}};

TEST_F(LevelScreenTest, ATouchOutsideEveryButtonDoesNothing) {
  for (stage::Vec2 place : kEmptyPlaces) {
    game.tapLayer(place);
    game.advance(1.5);
    EXPECT_THAT(game.takeEffects(), IsEmpty()) << place.x << ", " << place.y;
    EXPECT_THAT(game.takeAdMethods(), IsEmpty()) << place.x << ", " << place.y;
    EXPECT_EQ(game.sceneName(), "LevelScreen");
  }
}

// Once the child has taken a level or home, the back key must not send her elsewhere.
enum class Taken { Level, Home };

class LevelScreenBackAfter : public LevelScreenTest, public ::testing::WithParamInterface<Taken> {};

TEST_P(LevelScreenBackAfter, BackKeyDoesNothing) {
  const bool level = GetParam() == Taken::Level;
  game.tapNode(level ? this->level(4) : *game.findOne("uiHome.png"));
  game.frames(10);
  game.back();
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_EQ(tempNext, 0);
  game.advance(1.1);
  EXPECT_EQ(tempNext, level ? 4 : 100);
  if (level) {
    EXPECT_NE(game.sceneName(), "LevelScreen");
    EXPECT_NE(game.sceneName(), "MainScreen");
  } else {
    EXPECT_EQ(game.sceneName(), "MainScreen");
  }
}

INSTANTIATE_TEST_SUITE_P(Taken, LevelScreenBackAfter, ::testing::Values(Taken::Level, Taken::Home));

}  // namespace
}  // namespace game::testing
