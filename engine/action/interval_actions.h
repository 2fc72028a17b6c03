#pragma once

#include <cstdint>

#include "engine/action/action.h"
#include "engine/base/vec2.h"

namespace stage {

// Does nothing for a while.
class DelayTime : public Clonable<DelayTime, TimedAction> {
 public:
  explicit DelayTime(double duration) : Clonable(duration) {}

 protected:
  void update(double) override {}
};

// Moves the node by a displacement from wherever it is when the move starts.
class MoveBy : public Clonable<MoveBy, TimedAction> {
 public:
  MoveBy(double duration, Vec2 delta);
  void start(Node* target) override;

 protected:
  void update(double progress) override;
  Vec2 start_;
  Vec2 delta_;
};

// Moves the node to a point; it ends exactly there.
class MoveTo : public Clonable<MoveTo, MoveBy> {
 public:
  MoveTo(double duration, Vec2 destination);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  Vec2 destination_;
};

// Hops `jumps` times along a displacement, each hop rising `height` above the straight path.
class JumpBy : public Clonable<JumpBy, TimedAction> {
 public:
  JumpBy(double duration, Vec2 delta, float height, int jumps);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  Vec2 start_;
  Vec2 delta_;
  float height_;
  int jumps_;
};

// Scales the node to given factors from the ones it has when it starts.
class ScaleTo : public Clonable<ScaleTo, TimedAction> {
 public:
  ScaleTo(double duration, float sx, float sy);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
};

// Turns the node by an angle (degrees, clockwise).
class RotateBy : public Clonable<RotateBy, TimedAction> {
 public:
  RotateBy(double duration, float degrees);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  float start_ = 0;
  float delta_;
};

// Turns the node to an angle the short way round.
class RotateTo : public Clonable<RotateTo, TimedAction> {
 public:
  RotateTo(double duration, float degrees);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  float start_ = 0;
  float delta_ = 0;
  float destination_;
};

// Changes the node's opacity to a value from the one it has when it starts.
class FadeTo : public Clonable<FadeTo, TimedAction> {
 public:
  FadeTo(double duration, uint8_t opacity);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  uint8_t start_ = 255;
  uint8_t end_;
};

// Hides the node for the first half of each of `times` equal slices and shows it for the second half;
// ends with the visibility the node had when it started.
class Blink : public Clonable<Blink, TimedAction> {
 public:
  Blink(double duration, uint32_t times);
  void start(Node* target) override;

 protected:
  void update(double progress) override;

 private:
  uint32_t times_;
  bool startVisible_ = true;
};

}  // namespace stage
