/*
 * Acts only on a real change, so a repeated event never runs the app's hook twice.
 */
#include "engine/platform/foreground_state.h"

#include "engine/platform/application.h"
#include "engine/platform/director.h"

namespace stage {

bool ForegroundState::enterBackground(Director& director, Application* app) {
  if (background_) return false;
  // Runs first, so listeners see the touch end while inBackground() is still false.
  director.interruptTouch();
  background_ = true;
  if (app) app->applicationDidEnterBackground();
  return true;
}

bool ForegroundState::enterForeground(Application* app) {
  if (!background_) return false;
  background_ = false;
  if (app) app->applicationWillEnterForeground();
  return true;
}

}  // namespace stage
