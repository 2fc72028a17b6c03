#pragma once

#include <functional>

#include "engine/base/ref.h"

namespace stage {

// The keys the engine tells apart.
enum class KeyCode { Back, Other };

// Receives key releases; every enabled key listener gets each one (none swallows).
class KeyListener : public Ref {
 public:
  static RefPtr<KeyListener> create();

  std::function<void(KeyCode)> onReleased;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace stage
