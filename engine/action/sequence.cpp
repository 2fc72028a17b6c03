/*
 * Steps the current child and, when it finishes, starts the next with the time left; only one
 * child is active at once.
 */
#include "engine/action/sequence.h"

namespace stage {

Sequence::Sequence(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {
  // Null entries go here, so the other methods can dereference children unchecked.
  std::erase(actions_, nullptr);
}

Sequence::Sequence(const Sequence& other) : Clonable(other) {
  for (const RefPtr<Action>& action : other.actions_) actions_.push_back(action->clone());
}

void Sequence::start(Node* target) {
  Action::start(target);
  current_ = 0;
  if (!actions_.empty()) actions_[0]->start(target);
}

double Sequence::step(double dt) {
  double left = dt;
  while (current_ < actions_.size()) {
    left = actions_[current_]->step(left);
    // A child's step may stop the whole sequence; nothing more may start then.
    if (isStopped() || !actions_[current_]->isDone()) return 0;
    if (++current_ < actions_.size()) actions_[current_]->start(target());
  }
  markDone();
  return left;
}

void Sequence::stop() {
  Action::stop();
  if (current_ < actions_.size()) actions_[current_]->stop();
}

}  // namespace stage
