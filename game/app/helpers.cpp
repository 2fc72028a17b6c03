/*
 * Small building blocks the screens share: making and placing sprites, hit-testing tools, playing
 * one-shot sounds and answering button presses. The sprite makers all end in the overload that
 * takes a z-order, and the sound functions all end in playOneShot. Backdrops and corner buttons
 * read the layout globals when called, so those must be set before a screen is built.
 */
#include "game/app/helpers.h"

#include <string_view>

#include "engine/action/actions.h"
#include "engine/base/random.h"
#include "engine/platform/engine.h"
#include "engine/scene/scene.h"
#include "game/app/brightwave.h"
#include "game/app/globals.h"

namespace game {
namespace {

constexpr float kPressDip = 0.1f;
constexpr double kPressHalf = 0.2;
// More ignores touches for this long after opening the page.
constexpr double kMoreRest = 3;

// Every helper sound is a one-shot at the centre with neutral pitch and gain.
void playOneShot(std::string_view file) {
  stage::currentEngine().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position) {
  return createSprite(parent, picture, position, 0);
}

stage::Sprite* createSprite(stage::Node* parent, const Placement& placement) {
  return createSprite(parent, placement.picture, placement.position);
}

stage::Sprite* createSprite(stage::Node* parent, const std::string& picture, stage::Vec2 position,
                            int32_t z) {
  auto sprite = stage::Sprite::create(picture);
  parent->addChild(sprite, z);
  sprite->setPosition(position);
  // The raw pointer stays valid after the local reference goes because the parent now holds the
  // sprite.
  return sprite.get();
}

stage::Sprite* createBackdrop(stage::Node* parent, const std::string& picture) {
  stage::Sprite* backdrop = createSprite(parent, picture, kWindowCentre);
  backdrop->setScale(bgS, 1);
  return backdrop;
}

int toolAt(std::span<stage::Sprite* const> tools, stage::Vec2 point, uint8_t opacity) {
  for (size_t i = 0; i < tools.size(); ++i) {
    const stage::Sprite* tool = tools[i];
    // The opacity must match exactly, so a tool that is part-way through a fade is passed over.
    // Where boxes overlap, the lower index wins.
    if (holds(tool, point) && tool->opacity() == opacity && tool->isVisible()) return int(i);
  }
  return -1;
}

stage::Node* screenLayer(stage::Node* node) {
  while (node->parent() && !dynamic_cast<stage::Scene*>(node->parent())) node = node->parent();
  return node;
}

void tapSound() { playOneShot("Tap Button New.mp3"); }

void buttonSound() { playOneShot("Other button.mp3"); }

// Masking with 3 gives 0 to 3, which fits only while the list has exactly four sounds.
void particleSound() { playOneShot(kSparkleSounds[stage::random32() & 3]); }

void playSoundOnce(const char* file) { playOneShot(file); }

void appriciation() { playOneShot(kPraiseSounds[stage::random32() % kPraiseSounds.size()]); }

stage::Vec2 cornerPlace(stage::Size picture, Corner corner, double drop) {
  constexpr double kInset = 0.55;
  constexpr double kBannerRoom = 105;
  constexpr double kDesignWidth = 1024;
  constexpr double kDesignHeight = 768;
  const double inset = kInset * double(picture.width);
  // For a picture 100 wide and an offset of 130, the right corner gives 1024 + 130 - 55 = 1099 and
  // the left gives 55 - 130 = -75. With height 80 and a drop of 0.5, y is 768 - 105 - 40 = 623.
  const double x =
      corner == Corner::Right ? kDesignWidth + double(iDiffBtnX) - inset : inset - double(iDiffBtnX);
  return {float(x), float(kDesignHeight - kBannerRoom - drop * double(picture.height))};
}

void pressMore(stage::Node* button) {
  buttonSound();
  SimpleEffect(button);
  Brightwave::showMoreApps();
  button->runAction(stage::wait(kMoreRest));
}

void SimpleEffect(stage::Node* node) {
  // The scale read here is the one the node returns to, so the node should be at rest when this is
  // called. The dip is subtracted, not multiplied: 1 goes to 0.9, and 0.5 to 0.4.
  const float sx = node->scaleX();
  const float sy = node->scaleY();
  node->runAction(stage::sequence(
      {stage::scaleTo(kPressHalf, sx - kPressDip, sy - kPressDip), stage::scaleTo(kPressHalf, sx, sy)}));
}

}  // namespace game
