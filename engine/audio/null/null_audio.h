#pragma once

#include "engine/audio/audio_engine.h"
#include "engine/audio/effect_id_source.h"

namespace stage {

// Plays nothing; keeps the volumes and gives out ids so that callers behave as with real audio.
class NullAudio final : public AudioEngine {
 public:
  void playMusic(std::string_view file, bool loop) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }

  EffectId playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override {}
  void stopAllEffects() override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

 private:
  EffectIdSource ids_;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace stage
