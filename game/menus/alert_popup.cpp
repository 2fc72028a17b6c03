#include "game/menus/alert_popup.h"

#include "engine/platform/engine.h"
#include "game/app/brightwave.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/menus/level_screen.h"

namespace game {
namespace {

enum ButtonTag { kYes = 1, kMore = 2, kNo = 3 };

struct PopupButton {
  const char* picture;
  stage::Vec2 position;
  ButtonTag tag;
};

constexpr PopupButton kButtons[] = {
    {"ExitYesBtn.png", {512, 60}, kYes},
    {"ExitMoreBtn.png", {262, 60}, kMore},
    {"ExitNoBtn.png", {766, 60}, kNo},
};

constexpr int kContentZ = 10;
constexpr stage::Vec2 kTextAt{512, 170};
constexpr double kLeaveFade = 1;

}  // namespace

stage::RefPtr<AlertPopup> AlertPopup::create() { return stage::makeRef<AlertPopup>(); }

AlertPopup::AlertPopup() {
  Brightwave::showRectangleBanner(rectangleBannerPostion(1));
  // An enabled button with no callback: it takes every touch that lands on it, so nothing under the
  // popup answers.
  auto shadow = stage::Button::create("ex_popup_bg_shadow.png");
  shadow->setPosition(kWindowCentre);
  shadow->setScale(bgS, 1);
  addChild(shadow, kContentZ);
  createSprite(this, "ExitText.png", kTextAt, kContentZ);
  addButtons();
}

void AlertPopup::addButtons() {
  for (const PopupButton& entry : kButtons) {
    auto button = stage::Button::create(entry.picture);
    button->setPosition(entry.position);
    button->setTag(entry.tag);
    button->addTouchEventListener(
        [this](stage::Button* sender, stage::Button::TouchEventType event) { ClickEvent(sender, event); });
    addChild(button, kContentZ);
  }
}

void AlertPopup::ClickEvent(stage::Button* sender, stage::Button::TouchEventType event) {
  if (event != stage::Button::TouchEventType::Ended || sender->numberOfRunningActions() > 0 || leaving_)
    return;
  // No takes the popup out of the scene; it must outlive this call.
  stage::RefPtr<AlertPopup> keep(this);
  const int tag = sender->tag();
  SimpleEffect(sender);
  switch (tag) {
    case kYes:
      leave();
      break;
    case kMore:
      buttonSound();
      Brightwave::showMoreApps();
      break;
    case kNo:
      buttonSound();
      dismiss();
      break;
    default:
      break;
  }
}

void AlertPopup::leave() {
  leaving_ = true;
  stage::Director& director = stage::currentEngine().director();
  if (isMainScreen) {
    director.end();
    return;
  }
  // A looping pour or shower of the activity would otherwise play on over the level map.
  stage::currentEngine().audio().stopAllEffects();
  buttonSound();
  Brightwave::hideRectangleBanner();
  director.replaceScene(LevelScreen::createScene(), kLeaveFade);
}

void AlertPopup::dismiss() {
  if (leaving_) return;
  Brightwave::showBannerAdsTop();
  Brightwave::hideRectangleBanner();
  removeFromParent();
}

}  // namespace game
