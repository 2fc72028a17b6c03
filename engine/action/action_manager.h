#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/action.h"

namespace stage {

// Runs every node's actions in the order they were started. An action started while actions are being
// stepped (from a callback) takes its first step in the next frame; one started at any other time
// (from an input handler, on creation) takes its first step in the next update().
class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Starts `action` on `target` and returns what runs there: the action itself, or a copy of it when it is
  // still running (on any node, or in the step that asks for it again).
  Action* add(const RefPtr<Action>& action, Node* target);
  // Drops one action, every action of a node, or a node's actions with a tag.
  void remove(Action* action);
  void removeAllFrom(const Node* target);
  void removeByTag(const Node* target, int tag);
  // The node's first unfinished action with the tag, or null.
  Action* findByTag(const Node* target, int tag) const;
  // How many unfinished actions the node has.
  size_t countFor(const Node* target) const;
  // Steps the actions of every running node by dt; actions of nodes not in a running scene wait.
  void update(double dt);

 private:
  struct Entry {
    RefPtr<Action> action;
    Node* target;
    bool startedDuringUpdate;
  };
  bool inUse(const Action* action) const;
  void compact();

  std::vector<Entry> entries_;
  bool updating_ = false;
  // The action whose step is running, while update() runs one.
  const Action* stepping_ = nullptr;
};

}  // namespace stage
