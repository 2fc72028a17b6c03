/*
 * Actions that change one property of a node over time. Most read the node's current value in
 * start and compute each new value in update from that stored value and the progress, not from the
 * previous frame, so rounding does not pile up. Start must therefore run before update.
 */
#include "engine/action/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace stage {
namespace {
// Returns the end value itself from t = 1 on, so float rounding cannot leave the result slightly
// off.
float lerp(float from, float to, double t) { return t >= 1 ? to : float(from + (to - from) * t); }
}  // namespace

MoveBy::MoveBy(double duration, Vec2 delta) : Clonable(duration), delta_(delta) {}

void MoveBy::start(Node* target) {
  TimedAction::start(target);
  start_ = target->position();
}

void MoveBy::update(double progress) {
  target()->setPosition(start_ + Vec2{float(delta_.x * progress), float(delta_.y * progress)});
}

// The zero displacement is a placeholder; the real one is known only once start has read the
// node's position.
MoveTo::MoveTo(double duration, Vec2 destination) : Clonable(duration, Vec2{}), destination_(destination) {}

void MoveTo::start(Node* target) {
  MoveBy::start(target);
  delta_ = destination_ - start_;
}

void MoveTo::update(double progress) {
  if (progress >= 1) {
    target()->setPosition(destination_);
  } else {
    MoveBy::update(progress);
  }
}

// A negative count becomes 0, which makes hop 0 throughout and leaves a straight move.
JumpBy::JumpBy(double duration, Vec2 delta, float height, int jumps)
    : Clonable(duration), delta_(delta), height_(height), jumps_(std::max(jumps, 0)) {}

void JumpBy::start(Node* target) {
  TimedAction::start(target);
  start_ = target->position();
}

void JumpBy::update(double progress) {
  if (progress >= 1) {
    target()->setPosition(start_ + delta_);
    return;
  }
  const double hop = std::fmod(progress * jumps_, 1.0);
  // A parabola that is 0 at both ends of a hop and peaks at height_: with 2 jumps, progress 0.25
  // gives hop 0.5 and the full rise.
  const double rise = height_ * 4 * hop * (1 - hop);
  target()->setPosition(start_ + Vec2{float(delta_.x * progress), float(delta_.y * progress + rise)});
}

ScaleTo::ScaleTo(double duration, float sx, float sy) : Clonable(duration), endX_(sx), endY_(sy) {}

void ScaleTo::start(Node* target) {
  TimedAction::start(target);
  startX_ = target->scaleX();
  startY_ = target->scaleY();
}

void ScaleTo::update(double progress) {
  target()->setScale(lerp(startX_, endX_, progress), lerp(startY_, endY_, progress));
}

RotateBy::RotateBy(double duration, float degrees) : Clonable(duration), delta_(degrees) {}

void RotateBy::start(Node* target) {
  TimedAction::start(target);
  start_ = target->rotation();
}

void RotateBy::update(double progress) { target()->setRotation(lerp(start_, start_ + delta_, progress)); }

RotateTo::RotateTo(double duration, float degrees) : Clonable(duration), destination_(degrees) {}

void RotateTo::start(Node* target) {
  TimedAction::start(target);
  start_ = target->rotation();
  // The remainder lies in -180..180: from 350 to 10 the difference is -340, which becomes a turn
  // of 20.
  double turn = std::remainder(double(destination_) - start_, 360.0);
  delta_ = float(turn);
}

void RotateTo::update(double progress) {
  // The sum may end a full turn away (350 + 20 = 370), so the last step sets the requested angle
  // itself.
  target()->setRotation(progress >= 1 ? destination_ : float(start_ + delta_ * progress));
}

FadeTo::FadeTo(double duration, uint8_t opacity) : Clonable(duration), end_(opacity) {}

void FadeTo::start(Node* target) {
  TimedAction::start(target);
  start_ = target->opacity();
}

void FadeTo::update(double progress) {
  target()->setOpacity(uint8_t(std::lround(lerp(start_, end_, progress))));
}

Blink::Blink(double duration, uint32_t times) : Clonable(duration), times_(times) {}

void Blink::start(Node* target) {
  TimedAction::start(target);
  startVisible_ = target->isVisible();
}

void Blink::update(double progress) {
  if (progress >= 1 || times_ == 0) {
    target()->setVisible(startVisible_);
    return;
  }
  // In slices, nudged by the time tolerance so that frames summing to a half-slice reach it.
  const double slices = progress * times_ + kTimeTolerance * times_ / duration();
  // With 2 blinks, progress 0.1 is about slice 0.2, hidden; progress 0.3 is about 0.6, shown.
  target()->setVisible(slices - std::floor(slices) >= 0.5);
}

}  // namespace stage
