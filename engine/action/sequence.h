#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/action.h"

namespace stage {

// Runs actions one after another; time left over by one is handed to the next in the same frame.
class Sequence : public Clonable<Sequence, Action> {
 public:
  explicit Sequence(std::vector<RefPtr<Action>> actions);
  Sequence(const Sequence& other);
  void start(Node* target) override;
  double step(double dt) override;
  void stop() override;

 private:
  std::vector<RefPtr<Action>> actions_;
  size_t current_ = 0;
};

}  // namespace stage
