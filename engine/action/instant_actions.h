#pragma once

#include <functional>

#include "engine/action/action.h"
#include "engine/base/vec2.h"

namespace stage {

// Calls a function once, in the step it starts.
class CallFunc : public Clonable<CallFunc, TimedAction> {
 public:
  explicit CallFunc(std::function<void()> function);

 protected:
  void update(double progress) override;

 private:
  std::function<void()> function_;
};

// Sets the node's position at once.
class Place : public Clonable<Place, TimedAction> {
 public:
  explicit Place(Vec2 position);

 protected:
  void update(double progress) override;

 private:
  Vec2 position_;
};

// Shows or hides the node at once.
class SetVisible : public Clonable<SetVisible, TimedAction> {
 public:
  explicit SetVisible(bool visible);

 protected:
  void update(double progress) override;

 private:
  bool visible_;
};

}  // namespace stage
