/*
 * Disables a touch listener and lets a timed action on the owner enable it again.
 */
#include "game/mechanics/touch_stop.h"

#include "engine/action/actions.h"

namespace game {

void touchStop(stage::Node& owner, stage::TouchListener& listener, double seconds) {
  listener.setEnabled(false);
  // Keeps the listener alive until the callback has run.
  stage::RefPtr<stage::TouchListener> held(&listener);
  owner.runAction(
      stage::sequence({stage::wait(seconds), stage::callback([held] { held->setEnabled(true); })}));
}

}  // namespace game
