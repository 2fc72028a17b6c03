/*
 * Checks the level map: where its parts stand, how the sky moves, and how the buttons and the back
 * key leave it. Every test gets there through walkToMap, which empties the audio and ad logs, and
 * then steps time in frames. Results are read from the scene name, the logs and two globals: a
 * level tap sets ViewNo at once, while tempNext changes only when the map is about to be left. A
 * choice takes effect after a delay and blocks other input meanwhile, so many checks come in
 * pairs, one frame before and one frame after a limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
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

// Takes a list instead of the game because takeCalls empties the log; a test with several
// questions about the same calls has to keep the list.
bool stoppedAllEffects(const std::vector<stage::AudioCall>& calls) {
  for (const stage::AudioCall& call : calls) {
    if (call.op == stage::AudioOp::StopAll) return true;
  }
  return false;
}

class LevelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { walkToMap(game); }

  // Call this only while the map is showing, since the result of findOne is dereferenced straight
  // away.
  stage::Node& level(int n) { return *game.findOne(levelPicture(n)); }

  GameFixture game;
};

// The map as built (with the placeholder pictures' sizes for the corner buttons), in the layer's own
// coordinates and in the order the parts are added.
struct MapPart {
  const char* picture;
  stage::Vec2 position;
  int z;
};

constexpr MapPart kMapParts[] = {
    {"uiHome.png", {-80.5f, 609}, 100},   // 0.55 w - 130, 768 - 105 - 0.6 h for a 90 x 90 picture
    {"uiMore.png", {1104.5f, 609}, 100},  // 1024 + 130 - 0.55 w
    {"LevelBg.png", {512, 384}, 0},      {"LevelCloud.png", {1630, 708}, 0},
    {"LevelCloud.png", {1630, 708}, 0},  {"LevelSun.png", {531, 684}, 0},
    {"Level1.png", {212, 484}, 0},       {"Level2.png", {212, 305}, 0},
    {"Level3.png", {212, 128}, 0},       {"Level4.png", {526, 307}, 0},
    {"Level5.png", {526, 131}, 0},       {"Level6.png", {846, 484}, 0},
    {"Level7.png", {844, 305}, 0},       {"Level8.png", {844, 128}, 0},
    {"LevelHouse.png", {530, 350}, 0},
};

TEST(LevelScreenLayout, PartsStandWhereTheMapPutsThem) {
  GameFixture game;
  walkToMap(game);
  stage::Layer* layer = game.layer();
  ASSERT_NE(layer, nullptr);
  EXPECT_FLOAT_EQ(layer->scaleX(), iSx);
  EXPECT_FLOAT_EQ(layer->scaleY(), iSy);
  const auto& children = layer->children();
  // Must be an ASSERT: the loop below indexes the expected list by child, and a longer child list
  // would read past its end.
  ASSERT_EQ(children.size(), std::size(kMapParts));
  // Children are kept in drawing order: the corner buttons (z 100) come last.
  std::vector<const MapPart*> expected;
  // Two passes keep the table's order within each z: the 13 parts with z 0 first, then uiHome and
  // uiMore.
  for (const MapPart& part : kMapParts)
    if (part.z == 0) expected.push_back(&part);
  for (const MapPart& part : kMapParts)
    if (part.z != 0) expected.push_back(&part);
  for (size_t i = 0; i < children.size(); ++i) {
    const MapPart& part = *expected[i];
    EXPECT_EQ(pictureOf(*children[i]), part.picture) << i;
    EXPECT_EQ(children[i]->localZOrder(), part.z) << part.picture;
    // The first cloud is already moving when walkToMap returns: after 6 frames at 90.4 a second it
    // is about 9 units from its start. The sky tests check the clouds instead.
    if (std::string(part.picture) != "LevelCloud.png") {
      EXPECT_EQ(children[i]->position(), part.position) << part.picture;
    }
  }
  EXPECT_FLOAT_EQ(game.findOne("LevelBg.png")->scaleX(), bgS);
}

// Where the clouds and the sun are a while after the map opens.
struct SkyCase {
  // Seconds since the map opened, not since walkToMap returned, so it must be at least 0.1.
  double at;
  float firstCloudX;
  float secondCloudX;
  float sunTurn;
};

void PrintTo(const SkyCase& c, std::ostream* out) { *out << c.at << " s"; }

class LevelScreenSky : public ::testing::TestWithParam<SkyCase> {};

TEST_P(LevelScreenSky, DriftsAndSwings) {
  const SkyCase& c = GetParam();
  GameFixture game;
  walkToMap(game);
  // Play's 0.4 s press, then the switch frame: the map has run 6 frames when walkToMap hands over.
  const double ran = 6.0 / 60;
  game.advance(c.at - ran);
  const auto clouds = game.find("LevelCloud.png");
  ASSERT_EQ(clouds.size(), 2u);
  // At 26 s the first cloud has finished one 25 s crossing and is 1 s into the next, 1630 - 90.4 =
  // 1539.6. The second has moved for 16 s, 1630 - 1446.4 = 183.6.
  EXPECT_NEAR(clouds[0]->position().x, c.firstCloudX, 0.5f);
  EXPECT_NEAR(clouds[1]->position().x, c.secondCloudX, 0.5f);
  EXPECT_FLOAT_EQ(clouds[0]->position().y, 708);
  // The sun's cycle lasts 5 s. At 3.5 s it has rested, swung to +5 and back to 0, and is halfway
  // to -5, hence -2.5; 12.5 s is 2.5 s into the third cycle, on the way back from +5, hence +2.5.
  EXPECT_NEAR(game.findOne("LevelSun.png")->rotation(), c.sunTurn, 0.01f);
}

// The clouds cross from 1630 to -630 in 25 s (90.4 a second), the second one 10 s behind; the sun rests 1 s,
// then swings +5, -5, -5, +5 degrees a second each.
INSTANTIATE_TEST_SUITE_P(Times, LevelScreenSky,
                         ::testing::Values(SkyCase{1.5, 1494.4f, 1630, 2.5f},
                                           SkyCase{3.5, 1313.6f, 1630, -2.5f}, SkyCase{5, 1178, 1630, 0},
                                           SkyCase{12.5, 500, 1404, 2.5f}, SkyCase{26, 1539.6f, 183.6f, 0}));

// LevelScreenTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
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

  // Nothing up to frame 59, the interstitial on frame 60, the activity on frame 61. The ad and the
  // scene change must not fall in the same frame.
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

// Range leaves out its end, so this runs levels 1 to 8.
INSTANTIATE_TEST_SUITE_P(Levels, LevelChoice, ::testing::Range(1, 9));

TEST_F(LevelScreenTest, NothingElseAnswersDuringTheSecondAfterALevel) {
  game.tapNode(level(6));
  // Drops the level's own sounds, so that the check below sees only what the later taps add.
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
  // 30 + 1 + 36 = 67 frames since the tap, past frame 61 where the activity opens. The single
  // interstitial shows that the tap on level 2 was not queued.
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
  // Clears anything logged on the way to the background and back, so the next checks concern the
  // interstitial alone.
  game.ads().takeCalls();
  // The 30 frames before the pause plus these 29 make 59; the 5 s in the background do not count.
  // The next frame completes the second.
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
  // Frames run between the two taps. At 60 a second the rest is 180 frames, so 179 is the last
  // count that is ignored and 180 the first that opens the page again.
  int framesBetween;
  bool opensAgain;
};

void PrintTo(const MoreCase& c, std::ostream* out) { *out << c.framesBetween << " frames between"; }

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
  // The press takes 0.4 s, or 24 frames. Frame 24 stops the effects and sets tempNext, and the
  // main screen follows on frame 25.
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
  // Already set before a frame has run: unlike the home button, the key has no press effect to
  // wait for.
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
    // Longer than the 1 s delay of a level, so a level chosen by mistake would have opened before
    // the checks.
    game.advance(1.5);
    EXPECT_THAT(game.takeEffects(), IsEmpty()) << place.x << ", " << place.y;
    EXPECT_THAT(game.takeAdMethods(), IsEmpty()) << place.x << ", " << place.y;
    EXPECT_EQ(game.sceneName(), "LevelScreen");
  }
}

// Once the child has taken a level or home, the back key must not send her elsewhere.
enum class Taken { Level, Home };

void PrintTo(Taken taken, std::ostream* out) { *out << (taken == Taken::Level ? "a level" : "home"); }

class LevelScreenBackAfter : public LevelScreenTest, public ::testing::WithParamInterface<Taken> {};

TEST_P(LevelScreenBackAfter, BackKeyDoesNothing) {
  const bool level = GetParam() == Taken::Level;
  // The local bool hides the member function of the same name, hence this->.
  game.tapNode(level ? this->level(4) : *game.findOne("uiHome.png"));
  // 10 frames fall inside both delays, 24 frames for home and 60 for a level.
  game.frames(10);
  game.back();
  game.frames(1);
  EXPECT_EQ(game.sceneName(), "LevelScreen");
  EXPECT_EQ(tempNext, 0);
  // 11 + 66 = 77 frames since the tap, past both the home change on frame 25 and the level change
  // on frame 61.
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
