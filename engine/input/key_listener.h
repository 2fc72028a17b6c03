#pragma once

#include "engine/base/ref.h"
#include "engine/input/handler.h"

namespace stage {

// The keys the engine tells apart.
enum class KeyCode { Back, Other };

// Receives key releases; every enabled key listener gets each one (none swallows).
class KeyListener : public Ref {
 public:
  // A listener with no handler; bind it to a node through the event dispatcher.
  static RefPtr<KeyListener> create();

  // Called with each key released while the listener is enabled and its node is in the running scene.
  Handler<void(KeyCode)> onReleased;

  // A disabled listener gets no keys.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace stage
