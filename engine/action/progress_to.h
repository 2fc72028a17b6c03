#pragma once

#include "engine/action/action.h"

namespace stage {

// Moves a progress bar's percentage to a value, from the one it has when the action starts. A target
// that is not a progress bar is left alone.
class ProgressTo : public Clonable<ProgressTo, TimedAction> {
 public:
  ProgressTo(double duration, float percent);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  float from_ = 0;
  float to_;
};

// A progress-to of `seconds` to `percent`.
RefPtr<Action> progressTo(double seconds, float percent);

}  // namespace stage
