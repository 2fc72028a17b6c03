#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/input/key_listener.h"
#include "engine/input/touch.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace game {

// The level map: eight level buttons that open their activities, a home button and the back key back to
// the main screen, and a More button for the more-apps page.
class LevelScreen : public stage::Layer {
 public:
  // A new scene holding one new level map.
  static stage::RefPtr<stage::Scene> createScene();
  // Builds the whole map and starts listening; callers use createScene().
  LevelScreen();

  // How many levels the map offers.
  static constexpr int kLevelCount = 8;

 private:
  void addCornerButtons();
  void addScenery();
  void addLevels();
  void listen();
  bool onTouchBegan(const stage::Touch& touch);
  void onKeyReleased(stage::KeyCode key);
  void goHome();
  void chooseLevel(int level);
  // Once the child has picked where to go, nothing else on the map may answer.
  void stopListening();

  stage::Sprite* home_ = nullptr;
  stage::Sprite* more_ = nullptr;
  std::array<stage::Sprite*, kLevelCount> levels_{};
  stage::RefPtr<stage::TouchListener> touchListener_;
  stage::RefPtr<stage::KeyListener> keyListener_;
};

}  // namespace game
