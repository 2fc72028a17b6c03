/*
 * Reads a progress bar's percentage in start and sets a straight-line blend towards the end value
 * in update; both check the node's type first.
 */
#include "engine/action/progress_to.h"

#include "engine/scene/progress_bar.h"

namespace stage {

ProgressTo::ProgressTo(double duration, float percent) : Clonable(duration), to_(percent) {}

void ProgressTo::start(Node* target) {
  TimedAction::start(target);
  if (auto* bar = dynamic_cast<ProgressBar*>(target)) from_ = bar->percentage();
}

void ProgressTo::update(double progress) {
  if (auto* bar = dynamic_cast<ProgressBar*>(target())) {
    // From 20 to 80, progress 0.5 gives 50.
    bar->setPercentage(static_cast<float>(from_ + (to_ - from_) * progress));
  }
}

RefPtr<Action> progressTo(double seconds, float percent) { return makeRef<ProgressTo>(seconds, percent); }

}  // namespace stage
