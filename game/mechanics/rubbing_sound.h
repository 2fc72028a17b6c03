#pragma once

#include "engine/audio/audio_engine.h"
#include "engine/scene/node.h"

namespace game {

// The sound of a tool at work. Restarted on every touch move, it starts again at most once per pause
// whatever the rate of moves; the touch's end and the step's completion stop it by its id.
class RubbingSound {
 public:
  // The pauses run as actions on `owner`, the layer whose tool makes the sound.
  explicit RubbingSound(stage::Node& owner) : owner_(owner) {}

  // Starts `name` once, unless the pause of the last start is still running; then waits `seconds`.
  void playSound(const char* name, double seconds);
  // Takes an effect the layer started itself (a looping shower) as the one to stop.
  void keep(stage::EffectId id) { id_ = id; }
  // Stops the last effect started or kept.
  void stop();

 private:
  stage::Node& owner_;
  stage::EffectId id_ = 0;
  bool busy_ = false;
};

}  // namespace game
