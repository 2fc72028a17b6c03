#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stage {

// The largest sound file read: a quarter hour of 128 kbit/s music. Effects are a few hundred kB, and an
// effect is decoded whole, so this also bounds the memory one sound takes (about 180 MB at that rate).
constexpr size_t kMaxSoundFileBytes = size_t(16) << 20;

// Identifies a playing effect; unique for the run and never 0.
using EffectId = uint32_t;

// Plays background music and sound effects named by asset file name.
class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Music: one track at a time.
  virtual void playMusic(std::string_view file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // 0..1.
  virtual void setMusicVolume(float volume) = 0;
  virtual float musicVolume() const = 0;

  // Starts an effect; returns its id (never 0), also when the file is missing (it then plays silently).
  virtual EffectId playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) = 0;
  // Stops one effect; 0, an unknown or a finished id does nothing.
  virtual void stopEffect(EffectId id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  // 0..1.
  virtual void setEffectsVolume(float volume) = 0;
  virtual float effectsVolume() const = 0;
};

}  // namespace stage
