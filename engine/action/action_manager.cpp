/*
 * Keeps the running actions of all nodes in one list and steps them in list order. Removing an
 * action only empties its entry; compact() erases empty entries once no update is running, so
 * indexes stay valid while callbacks add or remove actions. Entries hold their node by plain
 * pointer, so a node's actions must be dropped before it is destroyed.
 */
#include "engine/action/action_manager.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace stage {

ActionManager::~ActionManager() {
  for (Entry& e : entries_) {
    if (e.action) e.target->actions_ = nullptr;
  }
}

Action* ActionManager::add(const RefPtr<Action>& action, Node* target) {
  if (!action || !target) return nullptr;
  // One object may be handed to several nodes, or again from its own callback: each further run is a copy.
  RefPtr<Action> run = inUse(action.get()) ? action->clone() : action;
  run->start(target);
  entries_.push_back({run, target, updating_});
  return run.get();
}

bool ActionManager::inUse(const Action* action) const {
  // The stepping action is checked apart from the list because its callback may already have
  // emptied its entry while its step still runs.
  return action == stepping_ || std::any_of(entries_.begin(), entries_.end(),
                                            [action](const Entry& e) { return e.action.get() == action; });
}

void ActionManager::remove(Action* action) {
  for (Entry& e : entries_) {
    if (e.action.get() == action) {
      e.action->stop();
      e.action.reset();
    }
  }
  compact();
}

void ActionManager::removeAllFrom(const Node* target) {
  for (Entry& e : entries_) {
    if (e.action && e.target == target) {
      // Stopped before the reference goes, since update() may be inside this action's step and
      // still hold it.
      e.action->stop();
      e.action.reset();
    }
  }
  compact();
}

void ActionManager::removeByTag(const Node* target, int tag) {
  for (Entry& e : entries_) {
    if (e.action && e.target == target && e.action->tag() == tag) {
      e.action->stop();
      e.action.reset();
    }
  }
  compact();
}

Action* ActionManager::findByTag(const Node* target, int tag) const {
  for (const Entry& e : entries_) {
    // An action can be finished yet still listed until its step returns, so done ones are passed
    // over.
    if (e.action && e.target == target && e.action->tag() == tag && !e.action->isDone())
      return e.action.get();
  }
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
    return e.action && e.target == target && !e.action->isDone();
  }));
}

void ActionManager::update(double dt) {
  updating_ = true;
  // Fixed before the loop, so entries appended by callbacks wait for the next update.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copies: the step may add entries (reallocating) or drop this one.
    RefPtr<Action> action = entries_[i].action;
    if (!action || entries_[i].startedDuringUpdate || !entries_[i].target->isRunning()) continue;
    // A callback may remove the node; it stays alive until its action's step returns.
    RefPtr<Node> target(entries_[i].target);
    stepping_ = action.get();
    action->step(dt);
    stepping_ = nullptr;
    // Looked up again by index, as the step may have moved the list or emptied this entry.
    if (action->isDone() && entries_[i].action == action) entries_[i].action.reset();
  }
  for (Entry& e : entries_) e.startedDuringUpdate = false;
  updating_ = false;
  compact();
}

void ActionManager::compact() {
  // Erasing during an update would shift later entries under its index, skipping some and running
  // past the end.
  if (updating_) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.action; });
}

}  // namespace stage
