/*
 * Lays the level, next and more buttons and a hint hand over a screen and handles their taps and
 * the Back key. Level and Back open the exit popup on the screen layer, and Next moves on to
 * another activity after a short delay. Buttons do nothing while that popup is open or when the
 * overlay is nested below the screen layer. ViewComplete() swaps the level button for a pulsing
 * Next.
 */
#include "game/app/common_class.h"

#include "engine/action/actions.h"
#include "engine/platform/engine.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/scene_navigation.h"
#include "game/menus/alert_popup.h"

namespace game {
namespace {

constexpr int kButtonZ = 100;
constexpr int kHintZ = 0;
constexpr int kPopupZ = 1000;
constexpr stage::Vec2 kHintTip{0.24f, 0.96f};
constexpr double kKeyDelay = 0.5;
constexpr double kNextDelay = 0.4;
constexpr double kPulseHalf = 0.5;
constexpr float kPulseDip = 0.1f;
constexpr double kHintTapFadeIn = 0.15;
constexpr double kHintTapShown = 0.4;
constexpr double kHintTapHidden = 0.2;
constexpr double kHintDrag = 1.0;

constexpr double kCornerDrop = 0.55;

// Builds one round, which showHint() repeats. Mode 0 blinks in place, 0.15 + 0.4 + 0.2 = 0.75 s;
// mode 1 drags one way in 1 s; other modes drag there and back in 2 s.
stage::RefPtr<stage::Action> hintAnimation(stage::Vec2 from, stage::Vec2 to, int32_t mode) {
  switch (mode) {
    case 0:
      return stage::sequence({stage::fadeIn(kHintTapFadeIn), stage::wait(kHintTapShown), stage::fadeOut(0),
                              stage::wait(kHintTapHidden)});
    case 1:
      return stage::sequence({stage::place(from), stage::moveTo(kHintDrag, to)});
    default:
      return stage::sequence(
          {stage::place(from), stage::moveTo(kHintDrag, to), stage::moveTo(kHintDrag, from)});
  }
}

}  // namespace

stage::RefPtr<CommonClass> CommonClass::create() { return stage::makeRef<CommonClass>(); }

// The screen's child list owns the overlay, so the returned pointer is good only while the overlay
// stays attached.
CommonClass* CommonClass::addTo(stage::Node& screen, OverlayPlace place) {
  auto overlay = create();
  screen.addChild(overlay, place.z, place.tag);
  return overlay.get();
}

CommonClass::CommonClass() {
  level_ = createSprite(this, "uiLevel.png", kParked, kButtonZ);
  // The corner place depends on the picture's size, so the sprite is created parked and moved
  // afterwards.
  level_->setPosition(cornerPlace(level_->contentSize(), Corner::Left, kCornerDrop));
  next_ = createSprite(this, "uiNext.png", kParked, kButtonZ);
  next_->setPosition(cornerPlace(next_->contentSize(), Corner::Right, kCornerDrop));
  // Scale 0 leaves Next no area to see or tap until ViewComplete().
  next_->setScale(0);
  more_ = createSprite(this, "uiMore.png", kParked, kButtonZ);
  more_->setPosition(level_->position() + stage::Vec2{100, 0});
  hint_ = createSprite(this, "commonHint.png", kParked, kHintZ);
  hint_->setAnchorPoint(kHintTip);

  touches_ = stage::TouchListener::create();
  touches_->onBegan = [this](const stage::Touch& touch) { return touchBegan(touch); };
  stage::currentEngine().director().eventDispatcher().addTouchListener(touches_, this);
  scheduleOnce([this] { keybackOn(); }, kKeyDelay);
}

void CommonClass::keybackOn() {
  auto keys = stage::KeyListener::create();
  keys->onReleased = [this](stage::KeyCode key) {
    if (key == stage::KeyCode::Back) backReleased();
  };
  stage::currentEngine().director().eventDispatcher().addKeyListener(keys, this);
}

void CommonClass::showHint(stage::Vec2 from, stage::Vec2 to, int32_t mode) {
  // The drag modes place the hint themselves at the start of each round; mode 0 doesn't.
  if (mode == 0) hint_->setPosition(from);
  hint_->runAction(stage::repeatForever(hintAnimation(from, to, mode)));
  // hideHint() leaves the opacity at 0, and the drag modes have no fade-in to bring it back.
  hint_->setOpacity(255);
  hint_->setVisible(true);
}

void CommonClass::hideHint() {
  hint_->setVisible(false);
  hint_->stopAllActions();
  hint_->setOpacity(0);
}

void CommonClass::ViewComplete() {
  // A press effect still running would bring the level button back to its full size.
  level_->stopAllActions();
  level_->setScale(0);
  next_->setScale(1);
  // Read after the reset to 1, so the pulse runs between 1 and 0.9, half a second each way.
  const float sx = next_->scaleX();
  const float sy = next_->scaleY();
  next_->runAction(stage::repeatForever(stage::sequence(
      {stage::scaleTo(kPulseHalf, sx - kPulseDip, sy - kPulseDip), stage::scaleTo(kPulseHalf, sx, sy)})));
}

// Searches the screen layer's direct children by type; null without a parent or a popup.
AlertPopup* CommonClass::exitPopup() const {
  if (!parent()) return nullptr;
  for (const auto& child : screenLayer(parent())->children()) {
    if (auto* popup = dynamic_cast<AlertPopup*>(child.get())) return popup;
  }
  return nullptr;
}

bool CommonClass::nested() const { return parent() && parent() != screenLayer(parent()); }

// The tag lets a screen notice the popup, as TruckCleaning::modalOpen() does.
void CommonClass::openPopup() {
  if (parent()) screenLayer(parent())->addChild(AlertPopup::create(), kPopupZ, kModalTag);
}

bool CommonClass::touchBegan(const stage::Touch& touch) {
  const stage::Vec2 p = convertToNodeSpace(touch.location);
  if (nested() || exitPopupOpen()) return true;
  // A press effect still running blocks a second tap. Next needs no such test, because takeNext()
  // switches the listener off.
  if (level_->boundingBox().containsPoint(p) && level_->numberOfRunningActions() == 0) {
    takeLevel();
  } else if (next_->boundingBox().containsPoint(p)) {
    takeNext();
  } else if (more_->boundingBox().containsPoint(p) && more_->numberOfRunningActions() == 0) {
    pressMore(more_);
  }
  return true;
}

void CommonClass::takeLevel() {
  stage::currentEngine().audio().stopAllEffects();
  buttonSound();
  SimpleEffect(level_);
  openPopup();
}

// Disabled touches stop a second tap and leaving_ stops the Back key, so nothing opens a popup or
// advances ViewNo twice during the delay.
void CommonClass::takeNext() {
  stage::currentEngine().audio().stopAllEffects();
  touches_->setEnabled(false);
  leaving_ = true;
  buttonSound();
  SimpleEffect(next_);
  runAction(stage::sequence({stage::wait(kNextDelay), stage::callback([] {
                               // At kLastActivityScene or beyond it wraps to the first activity;
                               // below that it adds one.
                               ViewNo = ViewNo > kLastActivityScene - 1 ? kFirstActivityScene : ViewNo + 1;
                               NextScene(ViewNo);
                             })}));
}

// Back works as a toggle: it dismisses an open exit popup, otherwise it opens one.
void CommonClass::backReleased() {
  if (leaving_ || nested()) return;
  if (AlertPopup* open = exitPopup()) {
    open->dismiss();
  } else {
    openPopup();
  }
}

}  // namespace game
