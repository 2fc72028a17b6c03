#pragma once

#include "engine/base/ref.h"
#include "engine/scene/button.h"
#include "engine/scene/layer.h"

namespace game {

// The dialog that asks whether to leave: Yes ends the app on the main screen and returns to the level
// map from an activity, More opens the more-apps page, No closes it. It shows the rectangle banner while
// open. Whoever opens it tags it kModalTag and adds it to the node that holds it.
class AlertPopup : public stage::Layer {
 public:
  // A new popup; shows the rectangle banner.
  static stage::RefPtr<AlertPopup> create();
  // Shows the rectangle banner and builds the content; callers use create().
  AlertPopup();
  // Closes the popup as the back key does: the top banner comes back, the rectangle banner goes, no sound.
  // Once Yes is taken the popup stays until the scene goes.
  void dismiss();

 private:
  void addButtons();
  // The buttons' touch events; acts on the release of a button that is not in its press effect.
  void ClickEvent(stage::Button* sender, stage::Button::TouchEventType event);
  void leave();

  // Once Yes is taken the scene is about to change: nothing closes the popup or opens another.
  bool leaving_ = false;
};

}  // namespace game
