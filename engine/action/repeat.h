#pragma once

#include <cstdint>

#include "engine/action/action.h"

namespace stage {

// Runs an action `times` times (or for ever), carrying left-over time into the next round. Rounds that take
// no time all run in the step they start, except for ever: there such a round ends the frame's work, so
// that it cannot hang.
class Repeat : public Clonable<Repeat, Action> {
 public:
  Repeat(RefPtr<Action> action, uint32_t times);
  Repeat(const Repeat& other);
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
class RepeatForever : public Clonable<RepeatForever, Repeat> {
 public:
  explicit RepeatForever(RefPtr<Action> action);
};

}  // namespace stage
