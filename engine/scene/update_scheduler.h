#pragma once

#include <vector>

namespace stage {

class Node;

// Calls Node::update(dt) each frame on the nodes that asked for it, while they are running.
class UpdateScheduler {
 public:
  UpdateScheduler() = default;
  UpdateScheduler(const UpdateScheduler&) = delete;
  UpdateScheduler& operator=(const UpdateScheduler&) = delete;
  ~UpdateScheduler();

  void add(Node* node);
  void remove(const Node* node);
  // One frame; nodes added during it start next frame, nodes removed during it get nothing more.
  void update(double dt);

 private:
  std::vector<Node*> nodes_;
  bool updating_ = false;
};

}  // namespace stage
