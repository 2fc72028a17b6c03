/*
 * Keeps plain, non-owning node pointers and updates the running ones in the order they were added.
 * Removal during a frame only blanks the slot, so the loop's indices stay valid; blanks are erased
 * afterwards.
 */
#include "engine/scene/update_scheduler.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace stage {

UpdateScheduler::~UpdateScheduler() {
  for (Node* node : nodes_) {
    // Nodes that outlive the scheduler must not keep pointing to it.
    if (node) node->updates_ = nullptr;
  }
}

void UpdateScheduler::add(Node* node) {
  if (std::find(nodes_.begin(), nodes_.end(), node) == nodes_.end()) nodes_.push_back(node);
}

void UpdateScheduler::remove(const Node* node) {
  auto it = std::find(nodes_.begin(), nodes_.end(), node);
  if (it == nodes_.end()) return;
  if (updating_) {
    *it = nullptr;
  } else {
    nodes_.erase(it);
  }
}

void UpdateScheduler::update(double dt) {
  updating_ = true;
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* node = nodes_[i];
    if (!node || !node->isRunning()) continue;
    // Keeps the node alive should its own update() drop the last other reference.
    RefPtr<Node> keep(node);
    node->update(dt);
  }
  updating_ = false;
  std::erase(nodes_, nullptr);
}

}  // namespace stage
