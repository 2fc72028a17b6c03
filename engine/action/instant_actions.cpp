/*
 * Actions of zero duration that do all their work in update, ignoring the progress passed in.
 */
#include "engine/action/instant_actions.h"

#include "engine/scene/node.h"

namespace stage {

CallFunc::CallFunc(std::function<void()> function) : Clonable(0), function_(std::move(function)) {}

void CallFunc::update(double) {
  // Calling an empty std::function would throw, so it is skipped.
  if (function_) function_();
}

Place::Place(Vec2 position) : Clonable(0), position_(position) {}

void Place::update(double) { target()->setPosition(position_); }

SetVisible::SetVisible(bool visible) : Clonable(0), visible_(visible) {}

void SetVisible::update(double) { target()->setVisible(visible_); }

}  // namespace stage
