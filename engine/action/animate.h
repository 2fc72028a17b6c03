#pragma once

#include <string>
#include <vector>

#include "engine/action/action.h"

namespace stage {

// Shows a sprite's pictures one after another, each for the same delay; the last one stays when it
// ends. Wrapped in RepeatForever it loops. A target that is not a sprite is left alone.
class Animate : public Clonable<Animate, TimedAction> {
 public:
  Animate(std::vector<std::string> frames, double delayPerFrame);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  std::vector<std::string> frames_;
  double delay_;
  int shown_ = -1;
};

// A frame animation of the named pictures, `delayPerFrame` seconds each.
RefPtr<Action> animate(std::vector<std::string> frames, double delayPerFrame);

}  // namespace stage
