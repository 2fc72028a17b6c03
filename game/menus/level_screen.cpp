/*
 * Builds the level map and turns a touch or the back key into a scene change. The constructor
 * creates the sprites first and starts listening afterwards, because the touch handler tests those
 * sprites. Leaving follows one pattern: the listeners are switched off, the target goes into
 * tempNext and NextScene1 makes the change, after a delay when a button was touched. The moving
 * clouds and sun are endless actions that play no part in the input.
 */
#include "game/menus/level_screen.h"

#include <cstdint>

#include "engine/action/actions.h"
#include "engine/platform/engine.h"
#include "game/app/brightwave.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/scene_navigation.h"
#include "game/mechanics/completion_burst.h"

namespace game {
namespace {

// Level n opens the activity whose scene code is n.
constexpr Placement kLevels[LevelScreen::kLevelCount] = {
    {"Level1.png", {212, 484}}, {"Level2.png", {212, 305}}, {"Level3.png", {212, 128}},
    {"Level4.png", {526, 307}}, {"Level5.png", {526, 131}}, {"Level6.png", {846, 484}},
    {"Level7.png", {844, 305}}, {"Level8.png", {844, 128}},
};
constexpr const char* kBackground = "LevelBg.png";
constexpr Placement kSun{"LevelSun.png", {531, 684}};
constexpr Placement kHouse{"LevelHouse.png", {530, 350}};
constexpr const char* kCloud = "LevelCloud.png";

constexpr int kCornerZ = 100;
// The map's corner buttons hang a little lower than the activities'.
constexpr double kCornerDrop = 0.6;

// The clouds cross from beyond the right edge to beyond the left one.
constexpr float kCloudY = 708;
// With iDiffX at 0 a cloud covers 2000 units in 25 seconds, or 80 a second.
constexpr float kCloudStartX = 1500;
constexpr float kCloudEndX = -500;
constexpr double kCloudCrossing = 25;
// Both clouds take the same time to cross, so the second stays 10 seconds behind, which is 800
// units at that speed.
constexpr double kSecondCloudDelay = 10;
// The largest 32-bit count, endless in practice: at 25 seconds each the crossings would last over
// 3000 years.
constexpr uint32_t kSecondCloudCrossings = 4294967295u;
constexpr double kSunRest = 1;
constexpr double kSunSwing = 1;
// The four turns of a swing add up to zero, going 0, 5, 0, -5, 0 degrees, so the sun does not
// drift however long it repeats.
constexpr float kSunAngle = 5;

constexpr double kHomeDelay = 0.4;
constexpr double kLevelDelay = 1;

// A button whose press effect still runs does not answer again.
bool idle(const stage::Sprite* sprite) { return sprite->numberOfRunningActions() == 0; }

}  // namespace

stage::RefPtr<stage::Scene> LevelScreen::createScene() { return sceneWith<LevelScreen>(); }

LevelScreen::LevelScreen() {
  addCornerButtons();
  addScenery();
  addLevels();
  createSprite(this, kHouse);
  listen();
  // Scales the whole layer, so the places above stay in unscaled layer coordinates, and touches
  // are converted to the same space.
  setScale(iSx, iSy);
}

void LevelScreen::addCornerButtons() {
  home_ = createSprite(this, "uiHome.png", {}, kCornerZ);
  // The place depends on the picture's size, so the sprite is created first and moved afterwards.
  home_->setPosition(cornerPlace(home_->contentSize(), Corner::Left, kCornerDrop));
  more_ = createSprite(this, "uiMore.png", {}, kCornerZ);
  more_->setPosition(cornerPlace(more_->contentSize(), Corner::Right, kCornerDrop));
}

void LevelScreen::addScenery() {
  createBackdrop(this, kBackground);

  // iDiffX pushes both ends outwards by the same amount, so a wider margin also makes the clouds a
  // little faster.
  const stage::Vec2 cloudStart{kCloudStartX + iDiffX, kCloudY};
  const stage::Vec2 cloudEnd{kCloudEndX - iDiffX, kCloudY};
  const auto crossing = [&] {
    return stage::sequence({stage::place(cloudStart), stage::moveTo(kCloudCrossing, cloudEnd)});
  };
  createSprite(this, kCloud, cloudStart)->runAction(stage::repeatForever(crossing()));
  createSprite(this, kCloud, cloudStart)
      ->runAction(stage::sequence(
          {stage::wait(kSecondCloudDelay), stage::repeat(crossing(), kSecondCloudCrossings)}));

  createSprite(this, kSun)
      ->runAction(stage::repeatForever(
          stage::sequence({stage::wait(kSunRest), stage::rotateBy(kSunSwing, kSunAngle),
                           stage::rotateBy(kSunSwing, -kSunAngle), stage::rotateBy(kSunSwing, -kSunAngle),
                           stage::rotateBy(kSunSwing, kSunAngle)})));
}

void LevelScreen::addLevels() {
  for (int i = 0; i < kLevelCount; ++i) levels_[i] = createSprite(this, kLevels[i]);
}

void LevelScreen::listen() {
  stage::EventDispatcher& events = stage::currentEngine().director().eventDispatcher();
  touchListener_ = stage::TouchListener::create();
  touchListener_->onBegan = [this](const stage::Touch& touch) { return onTouchBegan(touch); };
  events.addTouchListener(touchListener_, this);
  keyListener_ = stage::KeyListener::create();
  keyListener_->onReleased = [this](stage::KeyCode key) { onKeyReleased(key); };
  events.addKeyListener(keyListener_, this);
}

// Home ends the handling at once. A touch on More goes on to the level test, and the loop stops at
// the first level hit, so one touch opens at most one level.
bool LevelScreen::onTouchBegan(const stage::Touch& touch) {
  const stage::Vec2 point = convertToNodeSpace(touch.location);
  if (holds(home_, point) && idle(home_)) {
    goHome();
    return true;
  }
  if (holds(more_, point) && idle(more_)) pressMore(more_);
  for (int i = 0; i < kLevelCount; ++i) {
    if (holds(levels_[i], point)) {
      chooseLevel(i + 1);
      break;
    }
  }
  return true;
}

// Unlike the home button this changes the scene at once, with no press effect or sound to wait
// for.
void LevelScreen::onKeyReleased(stage::KeyCode key) {
  if (key != stage::KeyCode::Back) return;
  stopListening();
  tempNext = kMainScreenScene;
  NextScene1();
}

void LevelScreen::goHome() {
  // Comes before the delay, so a second touch or the back key cannot schedule another scene change
  // in the meantime.
  stopListening();
  buttonSound();
  SimpleEffect(home_);
  runAction(stage::sequence({stage::wait(kHomeDelay), stage::callback([] {
                               stage::currentEngine().audio().stopAllEffects();
                               tempNext = kMainScreenScene;
                               NextScene1();
                             })}));
}

// Levels count from 1: a touch on the fourth sprite, index 3, gives level 4, and ViewNo carries
// that 4 to the callback as the scene code.
void LevelScreen::chooseLevel(int level) {
  ViewNo = level;
  sparkleBurst(this, levels_[level - 1]->position());
  stopListening();
  runAction(stage::sequence({stage::wait(kLevelDelay), stage::callback([] {
                               Brightwave::showInterstitialAds();
                               tempNext = ViewNo;
                               NextScene1();
                             })}));
}

// Nothing in this class enables the listeners again; the map is finished once a way out is chosen.
void LevelScreen::stopListening() {
  touchListener_->setEnabled(false);
  keyListener_->setEnabled(false);
}

}  // namespace game
