#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/effect_id_source.h"

namespace stage {

// The kinds of audio call, one per AudioEngine operation.
enum class AudioOp {
  Effect,
  Stop,
  StopAll,
  PauseAll,
  ResumeAll,
  EffectsVolume,
  Music,
  MusicStop,
  MusicPause,
  MusicResume,
  MusicVolume,
};

// The name the automation driver reports for an op ("effect", "stopAll", "musicVolume", ...).
const char* audioOpName(AudioOp op);

// One audio call as it was made. Only the fields of its op carry meaning: name and loop for effect
// and music; id for effect and stop; pitch, pan and gain for effect; value for the two volumes.
struct AudioCall {
  double t = 0;
  AudioOp op = AudioOp::Effect;
  std::string name;
  bool loop = false;
  EffectId id = 0;
  float pitch = 1;
  float pan = 0;
  float gain = 1;
  float value = 0;
};

// Records every audio call with the time it was made, for tests and the driver; optionally passes
// each call on to another engine (whose ids it then hands out).
class RecordingAudio final : public AudioEngine {
 public:
  // The time to stamp on a call, in seconds (the engine reads no clock of its own).
  using Clock = std::function<double()>;

  // `forwardTo` may be null; it must outlive this object.
  explicit RecordingAudio(Clock clock, AudioEngine* forwardTo = nullptr);

  // Every call since construction or the last takeCalls(), in order.
  const std::vector<AudioCall>& calls() const { return calls_; }
  // Hands over the calls recorded so far and starts a new log.
  std::vector<AudioCall> takeCalls();

  void playMusic(std::string_view file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override;

  EffectId playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override;

 private:
  AudioCall& record(AudioOp op);

  Clock clock_;
  AudioEngine* next_;
  EffectIdSource ids_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
  std::vector<AudioCall> calls_;
};

}  // namespace stage
