#pragma once

#include "engine/platform/application.h"

namespace game {

// The game's entry point: fits the design area to the screen, seeds the globals, opens the main screen,
// and pauses the engine and the sound while the app is in the background.
class GameApp : public stage::Application {
 public:
  // The newest GameApp becomes the one the platform talks to.
  GameApp();
  ~GameApp() override;
  // The GameApp the platform talks to, or null.
  static GameApp* current();

  stage::ContextAttributes contextAttributes() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

}  // namespace game
