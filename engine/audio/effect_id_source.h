#pragma once

#include "engine/audio/audio_engine.h"

namespace stage {

// Hands out effect ids in order; 0 stays free to mean "no effect", even after the counter wraps.
class EffectIdSource {
 public:
  // The next id, never 0.
  EffectId next() {
    if (++last_ == 0) ++last_;
    return last_;
  }

 private:
  EffectId last_ = 0;
};

}  // namespace stage
