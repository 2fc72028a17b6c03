#pragma once

#include "engine/base/ref.h"
#include "engine/input/key_listener.h"
#include "engine/scene/button.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace game {

// The title screen: the shop girl, the animated title, the title music and the Play button that leads
// to the level map; the back key asks through the exit popup whether to leave the app.
class MainScreen : public stage::Layer {
 public:
  // A new scene holding one new main screen.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the whole screen and starts its music; callers use createScene().
  MainScreen();

 private:
  void startMusic();
  void addBackground();
  void addGirl();
  void addTitle();
  void addPlayButton();
  void applySoundSetting();
  // The Play button's touch events; acts on the release only.
  void SelectItem(stage::Button* sender, stage::Button::TouchEventType event);
  void play();
  // Starts listening for the back key (not at once, so a press meant for the last screen is not taken).
  void keybackOn();
  void onKeyReleased(stage::KeyCode key);
  bool popupOpen() const;
  void togglePopup();

  stage::Button* play_ = nullptr;
  // Play was taken: the screen is on its way out and the back key must not open a popup the scene change
  // would drop with the rectangle banner still up.
  bool leaving_ = false;
};

}  // namespace game
