/*
 * Steps one child action over and over, restarting it whenever it finishes, and hands back the
 * time it did not use once the last round ends.
 */
#include "engine/action/repeat.h"

namespace stage {

Repeat::Repeat(RefPtr<Action> action, uint32_t times) : action_(std::move(action)), times_(times) {}

Repeat::Repeat(RefPtr<Action> action, bool forever) : action_(std::move(action)), forever_(forever) {}

// The child is cloned because it holds running state that two repeats must not share.
Repeat::Repeat(const Repeat& other)
    : Clonable(other),
      action_(other.action_ ? other.action_->clone() : nullptr),
      times_(other.times_),
      forever_(other.forever_) {}

void Repeat::start(Node* target) {
  Action::start(target);
  rounds_ = 0;
  roundTime_ = 0;
  if (action_) action_->start(target);
}

double Repeat::step(double dt) {
  if (!action_ || (!forever_ && rounds_ >= times_)) {
    markDone();
    return dt;
  }
  double left = dt;
  for (;;) {
    const double before = left;
    left = action_->step(left);
    // The child's step may have stopped this repeat, so check before counting or restarting.
    if (isStopped()) return 0;
    if (!action_->isDone()) {
      roundTime_ += before;
      return 0;
    }
    roundTime_ += before - left;
    ++rounds_;
    if (!forever_ && rounds_ >= times_) {
      markDone();
      return left;
    }
    const bool tookNoTime = roundTime_ <= 0;
    roundTime_ = 0;
    action_->start(target());
    // Without this, a zero-time child would loop here without end.
    if (tookNoTime && forever_) return 0;
  }
}

void Repeat::stop() {
  Action::stop();
  if (action_) action_->stop();
}

RepeatForever::RepeatForever(RefPtr<Action> action) : Clonable(std::move(action), true) {}

}  // namespace stage
