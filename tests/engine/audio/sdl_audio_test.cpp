/*
 * Drives SdlAudio on SDL's dummy output device and judges it mainly by what SDL_mixer itself
 * reports, so a wrong channel, volume or pause state shows up even if the wrapper believes
 * otherwise. The suite writes its sounds into a temporary folder once, and each test gets a fresh
 * FileUtils pointed at that folder and a fresh SdlAudio built on it. Because the mixer's state is
 * global to the process, the checks count channels with Mix_Playing(-1). Tests that compare counts
 * loop their effects, so that none of them ends by itself in between.
 */
#include "engine/audio/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

namespace stage {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit sine tone as a WAV file.
void writeTone(const fs::path& path, double seconds) {
  constexpr int kRate = 22050;
  // The fraction is cut off: 0.02 s gives 441 samples and 882 data bytes.
  const auto samples = uint32_t(seconds * kRate);
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i) pcm[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * i / kRate));
  const uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Both helpers write the integer's bytes in memory order, which matches WAV's little-endian
  // fields on a little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows its own field: 36 header bytes plus the samples.
  out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVEfmt ", 8), u32(16);
  // In order: PCM, one channel, sample rate, bytes per second, bytes per frame, bits per sample.
  // Two bytes per mono frame is why the byte rate is kRate * 2.
  u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  out.write("data", 4), u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// Sounds made once for the whole suite: a tone as WAV and MP3, a very short blip, a corrupt file.
class SdlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The hint has to be in place before a test's SdlAudio opens the device. Override priority
    // makes it win over an SDL_AUDIODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // mkdtemp replaces the trailing X characters in place, so the pattern must be a writable
    // string, and it holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "sdl-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    writeTone(folder_ / "tone.wav", 1.0);
    writeTone(folder_ / "blip.wav", 0.02);
    std::ofstream(folder_ / "corrupt.mp3") << "this is not a sound at all, just some text";
    // The WAV file is already closed when writeTone returns, so the encoder reads it whole.
    ASSERT_EQ(testing::runProgram(
                  {"lame", "--quiet", (folder_ / "tone.wav").string(), (folder_ / "tone.mp3").string()}),
              0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  void SetUp() override {
    // Tests name sounds relative to this folder. The root is set after audio_ has been built, but
    // before any sound is asked for.
    files_.setRoots({folder_.string()});
    ASSERT_TRUE(audio_.isOpen());
  }

  // The mixer channel playing now, or -1 (for tests that start a single effect).
  static int playingChannel() {
    // Searches upwards, so with several effects playing it would return the lowest channel.
    for (int channel = 0; channel < SdlAudio::kChannels; ++channel) {
      if (Mix_Playing(channel)) return channel;
    }
    return -1;
  }

  static fs::path folder_;
  // Must stay declared before audio_, which is built from it; members are built in declaration
  // order and destroyed in reverse.
  FileUtils files_;
  SdlAudio audio_{files_};
};

fs::path SdlAudioTest::folder_;

TEST_F(SdlAudioTest, EffectsDecodeMp3AndWav) {
  for (const char* name : {"tone.mp3", "tone.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(audio_.playEffect(name, false, 1, 0, 1), 0u);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndStops) {
  audio_.playMusic("tone.mp3", true);
  EXPECT_TRUE(Mix_PlayingMusic());
  audio_.pauseMusic();
  EXPECT_TRUE(Mix_PausedMusic());
  audio_.resumeMusic();
  // Mix_PlayingMusic stays true for paused music too, so this line is the one that proves the
  // resume.
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_TRUE(Mix_PlayingMusic());
  audio_.playMusic("tone.wav", false);  // one track at a time: replaces the first
  EXPECT_TRUE(Mix_PlayingMusic());
  audio_.stopMusic();
  EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SdlAudioTest, IdsAreUniqueAndNeverZeroEvenForSilentEffects) {
  std::set<EffectId> ids;
  // The repeated tone.mp3 checks that an id belongs to one call, not to a sound; a shared id would
  // leave fewer than five in the set.
  for (const char* name : {"tone.mp3", "absent.mp3", "tone.wav", "corrupt.mp3", "tone.mp3"}) {
    const EffectId id = audio_.playEffect(name, false, 1, 0, 1);
    EXPECT_NE(id, 0u) << name;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 5u);
}

TEST_F(SdlAudioTest, StopByIdStopsOnlyThatEffect) {
  const EffectId first = audio_.playEffect("tone.mp3", true, 1, 0, 1);
  const EffectId second = audio_.playEffect("tone.wav", true, 1, 0, 1);
  ASSERT_EQ(Mix_Playing(-1), 2);
  // Neither 0, which is never handed out, nor an id not yet reached may stop anything.
  for (const EffectId ignored : {EffectId(0), EffectId(second + 100)}) {
    audio_.stopEffect(ignored);
    EXPECT_EQ(Mix_Playing(-1), 2) << "id " << ignored;
  }
  audio_.stopEffect(first);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_.stopEffect(first);  // already stopped
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_.stopEffect(second);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, StoppingAFinishedIdLeavesTheEffectThatReusedItsChannel) {
  const EffectId blip = audio_.playEffect("blip.wav", false, 1, 0, 1);
  const int channel = playingChannel();
  ASSERT_GE(channel, 0);
  // The dummy device mixes in real time: 20 ms of sound ends well within the bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Mix_Playing(channel) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Fails here if the wait ran into the deadline, since the channel must be free before the next
  // step.
  ASSERT_FALSE(Mix_Playing(channel));
  audio_.playEffect("tone.wav", true, 1, 0, 1);
  // Without the same channel being reused, the last check would prove nothing: the old id has to
  // point at a channel that now belongs to another effect.
  ASSERT_EQ(playingChannel(), channel);
  audio_.stopEffect(blip);
  EXPECT_TRUE(Mix_Playing(channel));
}

TEST_F(SdlAudioTest, LoopingEffectKeepsPlayingPastItsLength) {
  audio_.playEffect("blip.wav", true, 1, 0, 1);
  // Ten times the length of the blip, so an effect that did not loop would be over.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudioTest, PauseAndResumeAllEffects) {
  audio_.playEffect("tone.mp3", true, 1, 0, 1);
  audio_.playEffect("tone.wav", true, 1, -0.5f, 1);
  audio_.pauseAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 2);
  audio_.resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  // Paused channels also count as playing in SDL_mixer, so this shows that neither effect was
  // lost, while the paused count shows the resume.
  EXPECT_EQ(Mix_Playing(-1), 2);
  audio_.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, ChannelVolumeIsEffectsVolumeTimesGain) {
  struct Case {
    float effectsVolume, gain;
    int mixerVolume;
  };
  // 128 is SDL_mixer's full volume: 0.5 * 0.5 * 128 = 32. A product above 1 (2 * 3) ends at 128
  // and a negative one at 0.
  constexpr Case kCases[] = {{1, 1, 128}, {1, 0.5f, 64}, {0.5f, 0.5f, 32},
                             {0, 1, 0},   {2, 3, 128},   {1, -1, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "effects volume " << c.effectsVolume << ", gain " << c.gain);
    audio_.setEffectsVolume(c.effectsVolume);
    audio_.playEffect("tone.wav", true, 1, 0.3f, c.gain);
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);
    // Passing -1 reads the volume without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), c.mixerVolume);
    // Leaves a single effect for playingChannel to find in the next round.
    audio_.stopAllEffects();
  }
}

TEST_F(SdlAudioTest, ChangingEffectsVolumeRescalesPlayingEffects) {
  audio_.playEffect("tone.wav", true, 1, 0, 0.5f);
  const int channel = playingChannel();
  ASSERT_GE(channel, 0);
  audio_.setEffectsVolume(0.5f);
  // The effect's own gain must be remembered: 0.5 * 0.5 * 128 = 32, whereas the new effects volume
  // alone would give 64.
  EXPECT_EQ(Mix_Volume(channel, -1), 32);
  EXPECT_FLOAT_EQ(audio_.effectsVolume(), 0.5f);
}

TEST_F(SdlAudioTest, MusicVolume) {
  audio_.setMusicVolume(0.25f);
  // Started after the volume was set, so the track must pick up the earlier setting: 0.25 * 128 =
  // 32.
  audio_.playMusic("tone.mp3", true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  audio_.setMusicVolume(1);
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  EXPECT_FLOAT_EQ(audio_.musicVolume(), 1);
}

TEST_F(SdlAudioTest, MoreEffectsThanChannelsLeavesTheExtraOnesSilent) {
  std::set<EffectId> ids;
  // Looping keeps every channel busy, so the last call finds none free, yet it must still return a
  // fresh id other than 0.
  for (int i = 0; i < SdlAudio::kChannels + 1; ++i) ids.insert(audio_.playEffect("tone.wav", true, 1, 0, 1));
  EXPECT_EQ(Mix_Playing(-1), SdlAudio::kChannels);
  EXPECT_EQ(ids.size(), size_t(SdlAudio::kChannels + 1));
  EXPECT_FALSE(ids.contains(0));
}

TEST_F(SdlAudioTest, MissingOrCorruptSoundIsSilentWithOneWarningNamingIt) {
  for (const char* name : {"absent.mp3", "corrupt.mp3"}) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    audio_.playEffect(name, false, 1, 0, 1);
    audio_.playEffect(name, true, 1, 0, 1);
    audio_.playMusic(name, true);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    // Warnings are counted by line ends. Three attempts, two as an effect and one as music, may
    // produce one line between them.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find(name), std::string::npos) << warnings;
  }
}

}  // namespace
}  // namespace stage
