/*
 * Tests the small shared helpers: random sparkle and praise sounds, one-shot sounds, sprite
 * creation and the press effect. The sound tests empty the record first, call the helper and
 * compare what was recorded. Random choices are pinned in two ways, by a source that answers one
 * fixed number and by seeding the whole game. The effect tests step the clock and read the scale
 * at chosen moments.
 */
#include "game/app/helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "tests/support/game_fixture.h"

namespace game {
namespace {

using testing::GameFixture;

// Installs a source that answers `value` to every draw, for as long as it lives.
class FixedRandom {
 public:
  // The source is global, so use one instance at a time: the destructor clears whatever source is
  // installed then, even one put there by another instance.
  explicit FixedRandom(uint32_t value) {
    // The value is captured by copy, so the installed function does not depend on this object.
    stage::setRandomSource([value] { return value; });
  }
  ~FixedRandom() { stage::setRandomSource({}); }
};

struct ChoiceCase {
  uint32_t random;
  const char* sound;
};

class SparkleChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SparkleChoice, UsesTheLowTwoBitsForSparklesOneToFour) {
  GameFixture game;
  game.takeEffects();
  // Goes in after the launch, so the fixed number serves the helper's draw and not the start of
  // the game.
  FixedRandom random(GetParam().random);
  particleSound();
  EXPECT_EQ(game.takeEffects(), std::vector<std::string>{GetParam().sound});
}

// A draw of 4 has low bits 00 and wraps to the first sparkle. The largest draw has low bits 11 and
// gives the fourth; it also guards against reading the draw as a signed number, where it would be
// -1.
INSTANTIATE_TEST_SUITE_P(Draws, SparkleChoice,
                         ::testing::Values(ChoiceCase{0, "Sparkle 1.mp3"}, ChoiceCase{1, "Sparkle 2.mp3"},
                                           ChoiceCase{2, "Sparkle 3.mp3"}, ChoiceCase{3, "Sparkle 4.mp3"},
                                           ChoiceCase{4, "Sparkle 1.mp3"},
                                           ChoiceCase{4294967295u, "Sparkle 4.mp3"}));

class PraiseChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PraiseChoice, PicksByTheRemainderOfEleven) {
  GameFixture game;
  game.takeEffects();
  FixedRandom random(GetParam().random);
  appriciation();
  EXPECT_EQ(game.takeEffects(), std::vector<std::string>{GetParam().sound});
}

// The draws 11 and 121 are multiples of eleven and wrap to the first praise.
INSTANTIATE_TEST_SUITE_P(
    Draws, PraiseChoice,
    ::testing::Values(ChoiceCase{0, "Excelent.mp3"}, ChoiceCase{1, "Good Job.mp3"},
                      ChoiceCase{2, "GOOD_JOB.mp3"}, ChoiceCase{3, "Great Work.mp3"},
                      ChoiceCase{4, "Great.mp3"}, ChoiceCase{5, "nice.mp3"}, ChoiceCase{6, "owsome.mp3"},
                      ChoiceCase{7, "Perfect.mp3"}, ChoiceCase{8, "wow.mp3"}, ChoiceCase{9, "pretty.mp3"},
                      ChoiceCase{10, "well-done.mp3"}, ChoiceCase{11, "Excelent.mp3"},
                      ChoiceCase{121, "Excelent.mp3"},
                      ChoiceCase{4294967295u, "Great Work.mp3"}));  // 2^32 - 1 = 11 * 390451572 + 3

TEST(SeededChoices, ASeedRepeatsItsSparklesAndPraise) {
  // The game is local to the lambda, so the first one is gone before the second starts from the
  // same seed. Six rounds of two sounds make the twelve expected below.
  auto played = [] {
    GameFixture game({.seed = 7});
    game.takeEffects();
    for (int i = 0; i < 6; ++i) {
      particleSound();
      appriciation();
    }
    return game.takeEffects();
  };
  const auto first = played();
  EXPECT_EQ(first.size(), 12u);
  EXPECT_EQ(played(), first) << "seed 7";
}

TEST(HelperSounds, AreOneShotsAtTheCentreWithNeutralPitchAndGain) {
  GameFixture game;
  game.audio().takeCalls();
  tapSound();
  buttonSound();
  playSoundOnce("PARTICLE1.mp3");
  const auto calls = game.audio().takeCalls();
  ASSERT_EQ(calls.size(), 3u);
  const char* names[] = {"Tap Button New.mp3", "Other button.mp3", "PARTICLE1.mp3"};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].op, stage::AudioOp::Effect);
    EXPECT_EQ(calls[i].name, names[i]);
    EXPECT_FALSE(calls[i].loop);
    EXPECT_FLOAT_EQ(calls[i].pitch, 1.0f);
    EXPECT_FLOAT_EQ(calls[i].pan, 0.0f);
    EXPECT_FLOAT_EQ(calls[i].gain, 1.0f);
  }
}

TEST(CreateSprite, AddsAtTheGivenOrderAndPlace) {
  GameFixture game;
  stage::Node* screen = game.layer();
  stage::Sprite* below = createSprite(screen, "commonHint.png", {100, 200}, -3);
  // Without a fourth argument the sprite gets order 0.
  stage::Sprite* plain = createSprite(screen, "commonHint.png", {300, 400});
  EXPECT_EQ(below->parent(), screen);
  EXPECT_EQ(below->localZOrder(), -3);
  EXPECT_EQ(plain->localZOrder(), 0);
  EXPECT_EQ(plain->position(), stage::Vec2(300, 400));
  EXPECT_EQ(plain->pictureName(), "commonHint.png");
  EXPECT_EQ(plain->anchorPoint(), stage::Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(plain->scaleX(), 1);
}

struct PressCase {
  float start;
  // The dip takes off a fixed 0.1, not a tenth of the scale: 0.5 goes down to 0.4, not to 0.45.
  float dip;
};

class PressEffect : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressEffect, DipsByATenthAndReturnsAfterPointFourSeconds) {
  GameFixture game;
  stage::Sprite* sprite = createSprite(game.layer(), "commonHint.png", {512, 384});
  sprite->setScale(GetParam().start);
  SimpleEffect(sprite);
  game.advance(0.2);
  EXPECT_NEAR(sprite->scaleX(), GetParam().dip, 1e-5);
  EXPECT_NEAR(sprite->scaleY(), GetParam().dip, 1e-5);
  game.advance(0.2);
  EXPECT_FLOAT_EQ(sprite->scaleX(), GetParam().start);
  EXPECT_FLOAT_EQ(sprite->scaleY(), GetParam().start);
  // The effect must end by itself; a leftover action would keep changing the scale.
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scales, PressEffect,
                         ::testing::Values(PressCase{1.0f, 0.9f}, PressCase{0.5f, 0.4f}));

TEST(PressEffectAgain, ReturnsToThePartlyShrunkScale) {
  GameFixture game;
  stage::Sprite* sprite = createSprite(game.layer(), "commonHint.png", {512, 384});
  SimpleEffect(sprite);
  game.advance(0.1);
  const float midway = sprite->scaleX();
  ASSERT_LT(midway, 1.0f);
  // The second effect takes the scale it finds as its start and returns there, not to 1, and the
  // first one must no longer pull the sprite back to 1. A caller that needs the full scale back
  // therefore has to refuse presses while an effect runs.
  SimpleEffect(sprite);
  // Longer than the 0.4 s of one effect, so the second has finished.
  game.advance(0.5);
  EXPECT_FLOAT_EQ(sprite->scaleX(), midway);
}

}  // namespace
}  // namespace game
