#pragma once

#include "engine/base/ref.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/platform/engine.h"

namespace game {

// Routes the touches on `screen` to three of its methods: `began` claims a finger, `moved` and
// `ended` follow it. The listener lives as long as the screen; it is returned so that the screen can
// pause it.
template <typename Screen>
stage::RefPtr<stage::TouchListener> listenToFinger(Screen* screen, bool (Screen::*began)(const stage::Touch&),
                                                   void (Screen::*moved)(const stage::Touch&),
                                                   void (Screen::*ended)(const stage::Touch&)) {
  auto touches = stage::TouchListener::create();
  touches->onBegan = [screen, began](const stage::Touch& touch) { return (screen->*began)(touch); };
  touches->onMoved = [screen, moved](const stage::Touch& touch) { (screen->*moved)(touch); };
  touches->onEnded = [screen, ended](const stage::Touch& touch) { (screen->*ended)(touch); };
  stage::currentEngine().director().eventDispatcher().addTouchListener(touches, screen);
  return touches;
}

}  // namespace game
