#pragma once

#include "engine/base/ref.h"

namespace stage {

class Node;

// Timing tolerance: an action whose elapsed time is within this of its duration has finished, so that
// 24 frames of 1/60 s finish a 0.4 s wait.
inline constexpr double kTimeTolerance = 1e-6;

// Something that changes a node over time. An action runs on one node at a time; running it on another
// node meanwhile runs a copy there.
class Action : public Ref {
 public:
  Action() = default;
  // Binds the action to its node and takes its start values; called again for each repetition. A
  // stopped action starts afresh.
  virtual void start(Node* target);
  // A copy that has not started, nested actions copied too.
  virtual RefPtr<Action> clone() const = 0;
  // Advances by dt seconds; returns the part of dt left over once the action has finished (0 while it
  // is still running).
  virtual double step(double dt) = 0;
  // True once the action has finished.
  bool isDone() const { return done_; }
  // Called when the action is dropped before it finishes: it does nothing more, even within the step
  // that is running it.
  virtual void stop() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  // The node the action runs on (null before it starts).
  Node* target() const { return target_; }
  // A number to find or stop the action by.
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }

 protected:
  // Copies what describes the action (its tag), not how far it has run.
  Action(const Action& other) : Ref(), tag_(other.tag_) {}
  void markDone() { done_ = true; }

 private:
  Node* target_ = nullptr;
  bool done_ = false;
  bool stopped_ = false;
  int tag_ = -1;
};

// An action of fixed duration that describes its state by progress from 0 to 1.
class TimedAction : public Action {
 public:
  explicit TimedAction(double duration);
  double duration() const { return duration_; }
  void start(Node* target) override;
  double step(double dt) override;

 protected:
  // Applies the state at `progress` in [0, 1]; the last call has exactly 1.
  virtual void update(double progress) = 0;

 private:
  double duration_;
  double elapsed_ = 0;
};

// Gives an action class its clone() through its copy constructor.
template <class Derived, class Base>
class Clonable : public Base {
 public:
  using Base::Base;
  RefPtr<Action> clone() const override { return makeRef<Derived>(static_cast<const Derived&>(*this)); }
};

}  // namespace stage
