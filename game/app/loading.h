#pragma once

#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace game {

// The screen between one activity and the next: an animated caption and a rectangle banner for 4 s,
// then an interstitial and the activity that `tempNext` names.
class Loading : public stage::Layer {
 public:
  // A new scene holding one new loading screen.
  static stage::RefPtr<stage::Scene> createScene();
  Loading();

 private:
  void addCaption();
  void leave();
};

}  // namespace game
