#pragma once

#include <cstdint>

#include "engine/action/action.h"

namespace stage {

// Runs an action `times` times (or for ever), carrying left-over time into the next round. A round that
// takes no time at all ends the frame's work, so a zero-length action repeated for ever cannot hang.
class Repeat : public Action {
 public:
  Repeat(RefPtr<Action> action, uint32_t times);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;

 protected:
  // For RepeatForever.
  Repeat(RefPtr<Action> action, bool forever);

 private:
  RefPtr<Action> action_;
  uint32_t times_ = 0;
  bool forever_ = false;
  uint32_t rounds_ = 0;
  // Time the current round has taken so far.
  double roundTime_ = 0;
};

// Runs an action again and again until it is stopped.
class RepeatForever : public Repeat {
 public:
  explicit RepeatForever(RefPtr<Action> action);
};

}  // namespace stage
