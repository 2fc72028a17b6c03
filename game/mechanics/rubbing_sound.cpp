/*
 * Limits how often a tool's sound restarts by holding a busy flag until a timed action on the
 * owner clears it.
 */
#include "game/mechanics/rubbing_sound.h"

#include "engine/action/actions.h"
#include "engine/platform/engine.h"

namespace game {

void RubbingSound::playSound(const char* name, double seconds) {
  if (busy_) return;
  busy_ = true;
  id_ = stage::currentEngine().audio().playEffect(name, false, 1.0f, 0.0f, 1.0f);
  owner_.runAction(stage::sequence({stage::wait(seconds), stage::callback([this] { busy_ = false; })}));
}

// The pause keeps running, so a new start still waits for it.
void RubbingSound::stop() { stage::currentEngine().audio().stopEffect(id_); }

}  // namespace game
