/*
 * Checks the recording audio, which logs each call with a time from a clock function it is given,
 * and the null audio, which hands out ids and keeps volumes. Given a second audio object, the
 * recorder also passes its calls on and returns that object's effect ids. The tests make calls,
 * then compare the log entry by entry with the expected one.
 */
#include "engine/audio/recording/recording_audio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/null/null_audio.h"

namespace stage {
namespace {

// A recorder whose clock the test sets.
class RecordingAudioTest : public ::testing::Test {
 protected:
  // The recorder's clock reads this at each call, so assigning to it sets the time of the calls
  // that follow.
  double now_ = 0;
  RecordingAudio audio_{[this] { return now_; }};
};

// Compares field by field, so a failure names the field that differs; the operations are compared
// by name to make the message readable.
void expectCall(const AudioCall& actual, const AudioCall& expected) {
  EXPECT_DOUBLE_EQ(actual.t, expected.t);
  EXPECT_STREQ(audioOpName(actual.op), audioOpName(expected.op));
  EXPECT_EQ(actual.name, expected.name);
  EXPECT_EQ(actual.loop, expected.loop);
  EXPECT_EQ(actual.id, expected.id);
  EXPECT_FLOAT_EQ(actual.pitch, expected.pitch);
  EXPECT_FLOAT_EQ(actual.pan, expected.pan);
  EXPECT_FLOAT_EQ(actual.gain, expected.gain);
  EXPECT_FLOAT_EQ(actual.value, expected.value);
}

TEST_F(RecordingAudioTest, LogsEveryCallWithItsTimeAndArguments) {
  audio_.playMusic("MAIN SCREEN.mp3", true);
  now_ = 0.5;
  const EffectId soap = audio_.playEffect("soap.mp3", true, 1.5f, -0.25f, 0.75f);
  audio_.stopEffect(soap);
  // A stop for id 0, which no effect is ever given, is logged like any other.
  audio_.stopEffect(0);
  now_ = 1.25;
  audio_.setEffectsVolume(0.3f);
  audio_.setMusicVolume(0.6f);
  audio_.pauseAllEffects();
  audio_.resumeAllEffects();
  audio_.stopAllEffects();
  now_ = 2;
  audio_.pauseMusic();
  audio_.resumeMusic();
  audio_.stopMusic();

  // t, op, name, loop, id, pitch, pan, gain, value
  const std::vector<AudioCall> expected = {
      {0, AudioOp::Music, "MAIN SCREEN.mp3", true, 0, 1, 0, 1, 0},
      {0.5, AudioOp::Effect, "soap.mp3", true, soap, 1.5f, -0.25f, 0.75f, 0},
      {0.5, AudioOp::Stop, "", false, soap, 1, 0, 1, 0},
      {0.5, AudioOp::Stop, "", false, 0, 1, 0, 1, 0},
      {1.25, AudioOp::EffectsVolume, "", false, 0, 1, 0, 1, 0.3f},
      {1.25, AudioOp::MusicVolume, "", false, 0, 1, 0, 1, 0.6f},
      {1.25, AudioOp::PauseAll, "", false, 0, 1, 0, 1, 0},
      {1.25, AudioOp::ResumeAll, "", false, 0, 1, 0, 1, 0},
      {1.25, AudioOp::StopAll, "", false, 0, 1, 0, 1, 0},
      {2, AudioOp::MusicPause, "", false, 0, 1, 0, 1, 0},
      {2, AudioOp::MusicResume, "", false, 0, 1, 0, 1, 0},
      {2, AudioOp::MusicStop, "", false, 0, 1, 0, 1, 0},
  };
  // An assertion that ends the test, since the loop below indexes the log by the expected length.
  // In the expected entries, fields a call does not use hold an empty name, no loop, id 0, pitch
  // 1, pan 0, gain 1 and value 0.
  ASSERT_EQ(audio_.calls().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "call " << i);
    expectCall(audio_.calls()[i], expected[i]);
  }
  EXPECT_FLOAT_EQ(audio_.effectsVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 0.6f);
}

TEST_F(RecordingAudioTest, OpNamesAreTheDriversWords) {
  struct Case {
    AudioOp op;
    const char* name;
  };
  // The words are written out here, so a changed spelling in audioOpName() fails the test.
  constexpr Case kCases[] = {
      {AudioOp::Effect, "effect"},
      {AudioOp::Stop, "stop"},
      {AudioOp::StopAll, "stopAll"},
      {AudioOp::PauseAll, "pauseAll"},
      {AudioOp::ResumeAll, "resumeAll"},
      {AudioOp::EffectsVolume, "effectsVolume"},
      {AudioOp::Music, "music"},
      {AudioOp::MusicStop, "musicStop"},
      {AudioOp::MusicPause, "musicPause"},
      {AudioOp::MusicResume, "musicResume"},
      {AudioOp::MusicVolume, "musicVolume"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(audioOpName(c.op), c.name);
}

TEST_F(RecordingAudioTest, TakeCallsHandsOverTheLogAndStartsAnew) {
  audio_.playEffect("a.mp3", false, 1, 0, 1);
  audio_.playEffect("b.mp3", false, 1, 0, 1);
  // Returns the entries so far and leaves the log empty, so the second take below holds only the
  // call made in between.
  const auto first = audio_.takeCalls();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].name, "b.mp3");
  EXPECT_TRUE(audio_.calls().empty());
  audio_.stopAllEffects();
  const auto second = audio_.takeCalls();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].op, AudioOp::StopAll);
}

TEST_F(RecordingAudioTest, IdsAreUniqueAndNeverZero) {
  std::set<EffectId> ids;
  // Looping and single effects alternate and must draw on the same run of ids; a repeated id would
  // make the set smaller than 100.
  for (int i = 0; i < 100; ++i) ids.insert(audio_.playEffect("x.mp3", i % 2 == 0, 1, 0, 1));
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_FALSE(ids.contains(0));
}

TEST(RecordingAudioForwarding, PassesEveryCallOnAndHandsOutTheInnerIds) {
  RecordingAudio inner{[] { return 7.0; }};
  inner.playEffect("used-before.mp3", false, 1, 0, 1);  // so inner ids differ from a fresh counter's
  RecordingAudio outer{[] { return 3.0; }, &inner};
  const EffectId id = outer.playEffect("cheer 2.mp3", false, 1, 0, 1);
  outer.stopEffect(id);
  outer.playMusic("MAIN SCREEN.mp3", true);
  outer.setMusicVolume(0.4f);
  outer.setEffectsVolume(0.2f);
  outer.pauseAllEffects();
  outer.resumeAllEffects();
  outer.stopAllEffects();
  outer.pauseMusic();
  outer.resumeMusic();
  outer.stopMusic();

  const auto& passed = inner.calls();
  // The inner log has one entry more, the effect played before the outer recorder existed, so
  // outer call i is matched with inner call i + 1.
  ASSERT_EQ(passed.size(), outer.calls().size() + 1);
  for (size_t i = 0; i < outer.calls().size(); ++i) {
    SCOPED_TRACE(testing::Message() << "call " << i);
    AudioCall expected = outer.calls()[i];
    // Each recorder stamps calls with its own clock, 3 outside and 7 inside; all other fields must
    // agree.
    expected.t = 7;
    expectCall(passed[i + 1], expected);
  }
  EXPECT_EQ(outer.calls()[0].id, passed[1].id);
  // The inner object gave id 1 to the earlier effect, so this one gets 2; an id from the outer
  // recorder's own count would have been 1.
  EXPECT_EQ(id, 2u);
  EXPECT_FLOAT_EQ(outer.musicVolume(), 0.4f);
}

TEST(NullAudioTest, GivesOutIdsAndKeepsClampedVolumes) {
  NullAudio audio;
  EXPECT_EQ(audio.playEffect("a.mp3", false, 1, 0, 1), 1u);
  EXPECT_EQ(audio.playEffect("a.mp3", false, 1, 0, 1), 2u);
  // Volumes are held to the range 0 to 1: 1.5 is kept as 1, and -1 as 0.
  audio.setEffectsVolume(1.5f);
  audio.setMusicVolume(-1);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0);
}

}  // namespace
}  // namespace stage
