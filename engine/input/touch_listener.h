#pragma once

#include <cstdint>

#include "engine/base/ref.h"
#include "engine/input/handler.h"
#include "engine/input/touch.h"

namespace stage {

// Receives one finger at a time. It claims a touch by returning true from onBegan and then gets that
// touch's moves and its end (or cancellation).
class TouchListener : public Ref {
 public:
  // A listener with no handlers that does not swallow; bind it to a node through the event dispatcher.
  static RefPtr<TouchListener> create();

  // Return true to claim the touch; an unset handler claims nothing.
  Handler<bool(const Touch&)> onBegan;
  Handler<void(const Touch&)> onMoved;
  Handler<void(const Touch&)> onEnded;
  // A claimed touch interrupted by the platform; without this handler the listener gets onEnded at the
  // touch's last point instead.
  Handler<void(const Touch&)> onCancelled;

  // A swallowing listener that claims a touch keeps it from the listeners below.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool swallowsTouches() const { return swallow_; }
  // A disabled listener gets nothing; a touch that began while it was disabled never reaches it.
  void setEnabled(bool enabled) {
    if (enabled_ && !enabled) ++disables_;
    enabled_ = enabled;
  }
  bool isEnabled() const { return enabled_; }
  // How many times the listener has been disabled, so a touch it claimed can tell it was interrupted.
  uint32_t disableCount() const { return disables_; }

 private:
  bool swallow_ = false;
  bool enabled_ = true;
  uint32_t disables_ = 0;
};

}  // namespace stage
