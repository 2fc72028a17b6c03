#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/recording/recording_audio.h"
#include "game/app/globals.h"
#include "tests/game/menus/menu_walk.h"
#include "tests/support/game_fixture.h"

namespace game::testing {
namespace {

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

const std::vector<std::string> kTitleMusic = {"musicStop", "music MAIN SCREEN.mp3 loop",
                                              "musicVolume 1.000000", "effectsVolume 1.000000",
                                              "musicVolume 1.000000"};

// The screen as built, in the order its parts are added to the layer (a parent of "" is the layer).
struct MainPart {
  const char* picture;
  const char* parent;
  stage::Vec2 position;
  int z;
};

constexpr MainPart kMainParts[] = {
    {"MainBg.png", "", {512, 384}, 0},
    {"MainBgStar.png", "", {512, 384}, 0},
    {"MainChar.png", "", {212, 324}, 0},
    {"MainCharEB.png", "", {177, 483}, 0},
    {"MainTitle.png", "", {618, 523}, 0},
    {"MainPlay.png", "", {643, 177}, 0},
    {"MainPlayStar.png", "MainPlay.png", {95, 270}, -1},
};

TEST(MainScreenLayout, PartsStandWhereTheScreenPutsThem) {
  GameFixture game;
  stage::Layer* layer = game.layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(layer->scaleX(), iSx);
  EXPECT_FLOAT_EQ(layer->scaleY(), iSy);
  std::vector<stage::Node*> layerChildren;
  for (const MainPart& part : kMainParts) {
    stage::Node* node = game.findOne(part.picture);
    ASSERT_NE(node, nullptr) << part.picture;
    stage::Node* parent = *part.parent ? game.findOne(part.parent) : layer;
    EXPECT_EQ(node->parent(), parent) << part.picture;
    EXPECT_EQ(node->position(), part.position) << part.picture;
    EXPECT_EQ(node->localZOrder(), part.z) << part.picture;
    if (!*part.parent) layerChildren.push_back(node);
  }
  std::vector<stage::Node*> added;
  for (const auto& child : layer->children()) added.push_back(child.get());
  EXPECT_EQ(added, layerChildren) << "drawn in the order of the table";

  stage::Node* title = game.findOne("MainTitle.png");
  stage::Node* sparkle = game.findOne("MainTitleStar.png");
  EXPECT_EQ(sparkle->parent(), title);
  EXPECT_EQ(sparkle->position(),
            (stage::Vec2{title->contentSize().width / 2, title->contentSize().height / 2}));
  EXPECT_FLOAT_EQ(game.findOne("MainBg.png")->scaleX(), bgS);
  EXPECT_EQ(game.findOne("MainPlay.png")->tag(), 0);
}

// What the animations show at a given time after launch.
enum class Look { Scale, Visible, Opacity, Turn };

struct AnimationCase {
  double at;
  const char* picture;
  Look look;
  float expected;
};

void PrintTo(const AnimationCase& c, std::ostream* out) { *out << c.picture << " at " << c.at << " s"; }

float lookOf(const stage::Node& node, Look look) {
  switch (look) {
    case Look::Scale:
      return node.scaleX();
    case Look::Visible:
      return node.isVisible() ? 1 : 0;
    case Look::Opacity:
      return node.opacity();
    case Look::Turn:
      return std::fmod(node.rotation(), 360.0f);
  }
  return 0;
}

// Opacity moves in whole steps of 0..255; turns and scales come out of float arithmetic.
float toleranceOf(Look look) {
  switch (look) {
    case Look::Scale:
      return 0.01f;
    case Look::Visible:
      return 0;
    case Look::Opacity:
      return 1;
    case Look::Turn:
      return 0.5f;
  }
  return 0;
}

class MainScreenAnimation : public ::testing::TestWithParam<AnimationCase> {};

TEST_P(MainScreenAnimation, ShowsAtItsTime) {
  const AnimationCase& c = GetParam();
  GameFixture game;
  game.advance(c.at);
  EXPECT_NEAR(lookOf(*game.findOne(c.picture), c.look), c.expected, toleranceOf(c.look));
}

INSTANTIATE_TEST_SUITE_P(
    Times, MainScreenAnimation,
    ::testing::Values(
        // The title pops in after 0.2 s and then breathes between 1 and 0.97 every 1.6 s.
        AnimationCase{0.1, "MainTitle.png", Look::Scale, 0},
        AnimationCase{0.35, "MainTitle.png", Look::Scale, 0.475f},
        AnimationCase{0.5, "MainTitle.png", Look::Scale, 0.95f},
        AnimationCase{1.3, "MainTitle.png", Look::Scale, 1},
        AnimationCase{2.1, "MainTitle.png", Look::Scale, 0.97f},
        AnimationCase{3.7, "MainTitle.png", Look::Scale, 0.97f},
        // The eyes close for the second half of a 0.25 s blink every 2.75 s.
        AnimationCase{0.1, "MainCharEB.png", Look::Visible, 0},
        AnimationCase{2.55, "MainCharEB.png", Look::Visible, 0},
        AnimationCase{2.7, "MainCharEB.png", Look::Visible, 1},
        AnimationCase{2.85, "MainCharEB.png", Look::Visible, 0},
        AnimationCase{5.45, "MainCharEB.png", Look::Visible, 1},
        // The title sparkle rests 1 s, fades in over 1 s and out over 0.5 s.
        AnimationCase{2.5, "MainTitleStar.png", Look::Opacity, 0},
        AnimationCase{4.0, "MainTitleStar.png", Look::Opacity, 127.5f},
        AnimationCase{4.5, "MainTitleStar.png", Look::Opacity, 255},
        // The Play sparkle turns once a second.
        AnimationCase{0.25, "MainPlayStar.png", Look::Turn, 90},
        AnimationCase{1.5, "MainPlayStar.png", Look::Turn, 180}));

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

void PrintTo(const BackKeyDelayCase& c, std::ostream* out) {
  *out << (c.fromMap ? "from the map, " : "at launch, ") << c.framesBefore << " frames";
}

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

INSTANTIATE_TEST_SUITE_P(
    Frames, MainScreenBackKeyDelay,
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

// The shadow cannot stop a press that began before the popup opened; the release must still be ignored,
// or the map would open with the rectangle banner up.
TEST(MainScreenPlay, APressBegunBeforeThePopupIsIgnoredOnRelease) {
  GameFixture game;
  game.advance(0.5);
  game.audio().takeCalls();
  game.ads().takeCalls();
  stage::Node* play = game.findOne("MainPlay.png");
  const stage::Vec2 at = play->parent()->convertToWorldSpace(play->position());
  game.down(at);
  game.back();
  ASSERT_EQ(game.find("ExitYesBtn.png").size(), 1u);
  game.up(at);
  game.advance(1);
  EXPECT_THAT(game.takeEffects(), IsEmpty());
  EXPECT_EQ(game.sceneName(), "MainScreen");
  EXPECT_TRUE(isMainScreen);
  EXPECT_EQ(game.find("ExitYesBtn.png").size(), 1u);
}

// Once Play is taken the screen is leaving: a popup opened now would be dropped by the scene change with
// the rectangle banner still showing.
struct BackAfterPlayCase {
  double playAt;
  double backAfter;
};

void PrintTo(const BackAfterPlayCase& c, std::ostream* out) {
  *out << "Play at " << c.playAt << " s, back " << c.backAfter << " s later";
}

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
                         ::testing::Values(BackAfterPlayCase{0.6, 0.1},  // key listener already on
                                           BackAfterPlayCase{0.2,
                                                             0.35}));  // key listener comes on after Play

}  // namespace
}  // namespace game::testing
