/*
 * A silent engine that clamps and stores volumes, so 1.5 reads back as 1, and gives each effect a
 * nonzero id.
 */
#include "engine/audio/null/null_audio.h"

#include <algorithm>

namespace stage {

void NullAudio::setMusicVolume(float volume) { musicVolume_ = std::clamp(volume, 0.0f, 1.0f); }

EffectId NullAudio::playEffect(std::string_view file, bool loop, float pitch, float pan, float gain) {
  return ids_.next();
}

void NullAudio::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace stage
