/*
 * Builds a minimal activity layer and turns touches on it into calls on the overlay. The
 * constructor lays out the pictures first and attaches the overlay after them, then registers the
 * touch listener. A touch on a hint spot shows the hint from there to the done spot, while the
 * first touch on the done spot completes the activity. The done spot's opacity doubles as the
 * completed flag.
 */
#include "tests/support/stand_in_activity.h"

#include <iterator>
#include <string>

#include "engine/platform/engine.h"
#include "engine/scene/label.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"

namespace game {
namespace {

// How each activity attaches its overlay.
constexpr OverlayPlace kOverlayPlaces[] = {kTaggedOverlay,   kUntaggedOverlay, kUntaggedOverlay,
                                           kTaggedOverlay,   kUntaggedOverlay, kTaggedOverlay,
                                           kUntaggedOverlay, kUntaggedOverlay};

constexpr stage::Vec2 kHintSpots[] = {{300, 200}, {512, 200}, {724, 200}};
constexpr stage::Vec2 kDoneSpot{512, 430};
constexpr stage::Vec2 kNumberPlace{512, 640};
// Looks the same as 255 and marks the activity as done.
constexpr uint8_t kLatched = 254;

}  // namespace

stage::RefPtr<stage::Scene> StandInActivity::createScene(int32_t level) {
  return sceneWith<StandInActivity>(level);
}

StandInActivity::StandInActivity(int32_t level) {
  createBackdrop(this, "LevelBg.png");
  auto number = stage::Label::create(std::to_string(level), "arial.ttf", 100);
  number->setPosition(kNumberPlace);
  addChild(number);
  for (int i = 0; i < 3; ++i) hintSpots_[i] = createSprite(this, "BurnSprite.png", kHintSpots[i]);
  doneSpot_ = createSprite(this, numbered("Level%d.png", level), kDoneSpot);

  // Level 1 reads entry 0 and level 8 entry 7; levels such as 0 or 9 must not index the table.
  const bool aLevel = level >= 1 && level <= int32_t(std::size(kOverlayPlaces));
  overlay_ = CommonClass::addTo(*this, aLevel ? kOverlayPlaces[level - 1] : kTaggedOverlay);

  auto touches = stage::TouchListener::create();
  touches->onBegan = [this](const stage::Touch& touch) { return touchBegan(touch); };
  stage::currentEngine().director().eventDispatcher().addTouchListener(touches, this);
  setScale(iSx, iSy);
}

bool StandInActivity::touchBegan(const stage::Touch& touch) {
  // While a child with the modal tag is attached, the touch is left unclaimed and neither hints
  // nor completion can start.
  if (getChildByTag(kModalTag)) return false;
  // The layer is scaled, so the touch has to be brought into its coordinates before it is compared
  // with its children's boxes.
  const stage::Vec2 p = convertToNodeSpace(touch.location);
  for (int mode = 0; mode < 3; ++mode) {
    if (hintSpots_[mode]->boundingBox().containsPoint(p)) {
      tapSound();
      overlay_->showHint(kHintSpots[mode], kDoneSpot, mode);
      return true;
    }
  }
  if (doneSpot_->boundingBox().containsPoint(p) && doneSpot_->opacity() == 255) {
    // Latched before the completion calls: 254 fails the test above, so a second tap does not
    // complete again.
    doneSpot_->setOpacity(kLatched);
    overlay_->hideHint();
    appriciation();
    overlay_->ViewComplete();
  }
  return true;
}

}  // namespace game
