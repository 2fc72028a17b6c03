/*
 * Resets an action for each run and turns accumulated time into progress, which ends at exactly 1.
 */
#include "engine/action/action.h"

#include <algorithm>

namespace stage {

void Action::start(Node* target) {
  target_ = target;
  done_ = false;
  stopped_ = false;
}

TimedAction::TimedAction(double duration) : duration_(std::max(duration, 0.0)) {}

void TimedAction::start(Node* target) {
  Action::start(target);
  elapsed_ = 0;
}

double TimedAction::step(double dt) {
  if (isDone()) return dt;
  elapsed_ += dt;
  if (elapsed_ >= duration_ - kTimeTolerance) {
    update(1);
    markDone();
    return std::max(0.0, elapsed_ - duration_);
  }
  // With dt of 0 or more, a zero duration finishes above, so this never divides by 0.
  update(elapsed_ / duration_);
  return 0;
}

}  // namespace stage
