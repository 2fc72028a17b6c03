/*
 * Shows the main screen with its music and idle animations, and leads to the level map or the exit
 * popup. The constructor starts the music, adds the pictures and Play button, and applies the
 * sound setting; the back key is heard only after a short delay. Play sets leaving_, which keeps
 * the back key from opening the popup while the press effect plays out. The popup hangs on this
 * layer's parent, so both the Play handler and the back key look for it there by tag.
 */
#include "game/menus/main_screen.h"

#include <cstdint>

#include "engine/action/actions.h"
#include "engine/platform/engine.h"
#include "game/app/brightwave.h"
#include "game/app/common_class.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/scene_navigation.h"
#include "game/mechanics/completion_burst.h"
#include "game/menus/alert_popup.h"

namespace game {
namespace {

constexpr const char* kMusic = "MAIN SCREEN.mp3";
constexpr stage::Vec2 kGirlAt{212, 324};
constexpr stage::Vec2 kClosedEyesAt{177, 483};
constexpr stage::Vec2 kTitleAt{618, 523};
constexpr stage::Vec2 kPlayAt{643, 177};
// In the Play button's own coordinates, behind its picture.
constexpr stage::Vec2 kPlaySparkleAt{95, 270};
constexpr int kPlaySparkleZ = -1;
constexpr int kPlayTag = 0;

// With the blink itself, the eyes close once every 2.75 seconds.
constexpr double kBlinkEvery = 2.5;
constexpr double kBlinkFor = 0.25;
constexpr double kTitleDelay = 0.2;
constexpr double kTitlePopIn = 0.3;
// The title grows to slightly under full size, and the breathing then moves it between 1.0 and
// 0.97.
constexpr float kTitlePoppedScale = 0.95f;
constexpr double kBreath = 0.8;
constexpr float kBreathIn = 1.0f;
constexpr float kBreathOut = 0.97f;
// The largest 32-bit count stands for endless: one breath takes 1.6 seconds.
constexpr uint32_t kBreaths = 4294967295u;
constexpr double kSparkleRest = 1.0;
constexpr double kSparkleFadeIn = 1.0;
constexpr double kSparkleFadeOut = 0.5;
constexpr double kSpinFor = 1.0;

// The press effect plays out before the map replaces the screen.
constexpr double kPlayDelay = 0.4;
// A back key press carried over from the previous screen has time to pass before this one listens.
constexpr double kBackKeyDelay = 0.5;
// The popup sits above the screen's layer and draws above everything.
constexpr int kPopupZ = 50000;
constexpr float kPopupDrawOrder = 100;

stage::AudioEngine& audio() { return stage::currentEngine().audio(); }

}  // namespace

stage::RefPtr<stage::Scene> MainScreen::createScene() { return sceneWith<MainScreen>(); }

MainScreen::MainScreen() {
  // AlertPopup reads this flag: while it is true, Yes ends the app instead of opening the level
  // map.
  isMainScreen = true;
  Brightwave::showBannerAdsTop();
  startMusic();
  addBackground();
  addGirl();
  addTitle();
  addPlayButton();
  // Must follow startMusic, which sets the music to full volume; in the other order the music
  // would play with sound switched off.
  applySoundSetting();
  scheduleOnce([this] { keybackOn(); }, kBackKeyDelay);
  setScale(iSx, iSy);
}

// Stops whatever music was playing before the looping track starts.
void MainScreen::startMusic() {
  audio().stopMusic();
  audio().playMusic(kMusic, true);
  audio().setMusicVolume(1.0f);
}

void MainScreen::addBackground() {
  createBackdrop(this, "MainBg.png");
  createSprite(this, "MainBgStar.png", kWindowCentre);
}

void MainScreen::addGirl() {
  createSprite(this, "MainChar.png", kGirlAt);
  stage::Sprite* eyes = createSprite(this, "MainCharEB.png", kClosedEyesAt);
  // The closed eyes lie over the girl's picture and stay hidden between blinks.
  eyes->setVisible(false);
  eyes->runAction(
      stage::repeatForever(stage::sequence({stage::wait(kBlinkEvery), stage::blink(kBlinkFor, 1)})));
}

void MainScreen::addTitle() {
  stage::Sprite* title = createSprite(this, "MainTitle.png", kTitleAt);
  title->setScale(0);
  const auto breath =
      stage::sequence({stage::scaleTo(kBreath, kBreathIn), stage::scaleTo(kBreath, kBreathOut)});
  // Starting from scale 0, the title waits 0.2 seconds and pops in for 0.3, so the breathing
  // begins after half a second.
  title->runAction(stage::sequence({stage::wait(kTitleDelay), stage::scaleTo(kTitlePopIn, kTitlePoppedScale),
                                    stage::repeat(breath, kBreaths)}));

  const stage::Size box = title->contentSize();
  // As a child of the title it grows and breathes with it, and half the title's size puts it in
  // the middle.
  stage::Sprite* sparkle = createSprite(title, "MainTitleStar.png", {box.width / 2, box.height / 2});
  sparkle->runAction(stage::repeatForever(stage::sequence(
      {stage::wait(kSparkleRest), stage::fadeIn(kSparkleFadeIn), stage::fadeOut(kSparkleFadeOut)})));
}

void MainScreen::addPlayButton() {
  auto play = stage::Button::create("MainPlay.png");
  play->setPosition(kPlayAt);
  play->setTag(kPlayTag);
  // SimpleEffect supplies the press effect, so the button's own zoom is off.
  play->setZoomScale(0);
  play->setTouchEnabled(true);
  addChild(play);
  play_ = play.get();

  stage::Sprite* sparkle = createSprite(play_, "MainPlayStar.png", kPlaySparkleAt, kPlaySparkleZ);
  sparkle->runAction(stage::repeatForever(stage::rotateBy(kSpinFor, 360)));

  play_->addTouchEventListener(
      [this](stage::Button* sender, stage::Button::TouchEventType event) { SelectItem(sender, event); });
}

// Switching sound off sets the volumes to zero and leaves the music running.
void MainScreen::applySoundSetting() {
  const float volume = isSound ? 1.0f : 0.0f;
  audio().setEffectsVolume(volume);
  audio().setMusicVolume(volume);
}

void MainScreen::SelectItem(stage::Button* sender, stage::Button::TouchEventType event) {
  if (event != stage::Button::TouchEventType::Ended || popupOpen()) return;
  if (sender->tag() == kPlayTag) play();
}

void MainScreen::play() {
  leaving_ = true;
  // Stopping the actions could leave the button at some in-between size, so its scale is reset
  // before the new press effect starts.
  play_->stopAllActions();
  play_->setScale(1.0f);
  buttonSound();
  SimpleEffect(play_);
  sparkleBurst(this, play_->position());
  particleSound();
  runAction(stage::sequence({stage::wait(kPlayDelay), stage::callback([] {
                               // The flag is cleared just before the scene change, so Yes in a
                               // later popup returns to the map rather than ending the app.
                               isMainScreen = false;
                               tempNext = kLevelMapScene;
                               NextScene1();
                             })}));
}

void MainScreen::keybackOn() {
  auto listener = stage::KeyListener::create();
  listener->onReleased = [this](stage::KeyCode key) { onKeyReleased(key); };
  stage::currentEngine().director().eventDispatcher().addKeyListener(listener, this);
}

void MainScreen::onKeyReleased(stage::KeyCode key) {
  if (key == stage::KeyCode::Back && !leaving_) togglePopup();
}

// A layer without a parent has nowhere to hold a popup, so the answer is then false.
bool MainScreen::popupOpen() const { return parent() && parent()->getChildByTag(kModalTag); }

// The back key opens the popup and, pressed again, closes it. After Yes, dismiss does nothing, so
// the popup stays until the scene goes.
void MainScreen::togglePopup() {
  stage::Node* holder = parent();
  if (!holder) return;
  if (auto* popup = dynamic_cast<AlertPopup*>(holder->getChildByTag(kModalTag))) {
    popup->dismiss();
    return;
  }
  auto popup = AlertPopup::create();
  popup->setGlobalZOrder(kPopupDrawOrder);
  // As a sibling of this layer, the popup does not take on the layer's iSx and iSy scale.
  holder->addChild(popup, kPopupZ, kModalTag);
}

}  // namespace game
