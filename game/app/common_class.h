#pragma once

#include <cstdint>

#include "engine/base/vec2.h"
#include "engine/input/key_listener.h"
#include "engine/input/touch_listener.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace game {

class AlertPopup;

// Tag of a modal child of an activity layer (the exit popup, or the truck's repair popup); while one is
// present the activity ignores touches.
inline constexpr int kModalTag = 1010;

// Where an activity adds its overlay: some at z 100 under a tag of their own, the others at z 1000
// with no tag.
struct OverlayPlace {
  int z;
  int tag;  // -1: none
};
inline constexpr OverlayPlace kTaggedOverlay{100, 555};
inline constexpr OverlayPlace kUntaggedOverlay{1000, -1};

// The overlay every activity carries: the level, Next and More buttons, the hint hand and the back key.
// It is added to the activity layer and opens the exit popup into the screen's own layer, above
// everything. An overlay of a layer inside the screen's layer (the repair popup's) lies under the
// screen's overlay and leaves its buttons and the back key to it.
class CommonClass : public stage::Layer {
 public:
  // A new overlay; it listens for the back key from 0.5 s on.
  static stage::RefPtr<CommonClass> create();
  // A new overlay added to `screen` at `place`; the screen owns it.
  static CommonClass* addTo(stage::Node& screen, OverlayPlace place);
  CommonClass();

  // Shows the hint hand: mode 0 taps at `from`, 1 drags from `from` to `to`, any other drags there and
  // back; each repeats for ever.
  void showHint(stage::Vec2 from, stage::Vec2 to, int32_t mode);
  // Takes the hint hand off the screen.
  void hideHint();
  // The activity is done: the level button goes and the Next button appears, pulsing.
  void ViewComplete();

  // True while an exit popup is open over the screen this overlay is on.
  bool exitPopupOpen() const { return exitPopup() != nullptr; }

  // The buttons, for activities that move them.
  stage::Sprite* levelButton() const { return level_; }
  stage::Sprite* nextButton() const { return next_; }
  stage::Sprite* moreButton() const { return more_; }

 private:
  void keybackOn();
  bool touchBegan(const stage::Touch& touch);
  void backReleased();
  // The open exit popup, or null.
  AlertPopup* exitPopup() const;
  // True for the overlay of a layer inside the screen's layer.
  bool nested() const;
  void openPopup();
  void takeLevel();
  void takeNext();

  stage::Sprite* level_ = nullptr;
  stage::Sprite* next_ = nullptr;
  stage::Sprite* more_ = nullptr;
  stage::Sprite* hint_ = nullptr;
  stage::RefPtr<stage::TouchListener> touches_;
  // Once Next is taken the scene is about to change: a popup opened now would vanish with it.
  bool leaving_ = false;
};

}  // namespace game
