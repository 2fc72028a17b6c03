/*
 * Fills the pause between two activities. The constructor builds the whole screen, shows the
 * banner and starts a timer; when that runs out, leave() shows the interstitial, hides the banner
 * and hands over to NextScene1. The target scene is not passed in but read from the global
 * tempNext at that moment.
 */
#include "game/app/loading.h"

#include "engine/action/actions.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_emitter.h"
#include "game/app/brightwave.h"
#include "game/app/globals.h"
#include "game/app/helpers.h"
#include "game/app/scene_navigation.h"

namespace game {
namespace {

constexpr double kShowFor = 4.0;
constexpr double kDotStep = 0.4;
constexpr const char* kCaptions[] = {"Loading.", "Loading..", "Loading..."};
constexpr uint8_t kDimmerOpacity = 150;
constexpr int kStarsZ = 100;

}  // namespace

stage::RefPtr<stage::Scene> Loading::createScene() { return sceneWith<Loading>(); }

Loading::Loading() {
  createBackdrop(this, "LevelBg.png");
  // Added after the background and before the caption at the same z-order, so it darkens the one
  // and not the other.
  createBackdrop(this, "DarkBlack.png")->setOpacity(kDimmerOpacity);
  addCaption();
  Brightwave::showRectangleBanner(rectangleBannerPostion(1));
  runAction(stage::sequence({stage::wait(kShowFor), stage::callback([this] { leave(); })}));
  auto stars = stage::ParticleEmitter::create("BgStar.plist");
  stars->setPosition(512, 584);
  addChild(stars, kStarsZ);
  setScale(iSx, iSy);
}

void Loading::addCaption() {
  auto caption = stage::Label::create(kCaptions[0], "arial.ttf", 100);
  caption->setPosition(300, 200);
  addChild(caption);
  stage::Label* label = caption.get();
  std::vector<stage::RefPtr<stage::Action>> cycle;
  for (const char* text : kCaptions) {
    // The label runs this action itself, so the callback holds a plain pointer; a counted one
    // would make the label keep itself alive. One round takes 3 * 0.4 = 1.2 s, a little over three
    // rounds in the 4 s.
    cycle.push_back(stage::callback([label, text] { label->setString(text); }));
    cycle.push_back(stage::wait(kDotStep));
  }
  caption->runAction(stage::repeatForever(stage::sequence(std::move(cycle))));
  caption->setHorizontalAlignment(stage::TextAlignment::Center);
  caption->setTextColor({255, 251, 59, 255});
  caption->enableOutline({255, 19, 29, 255}, 5);
  caption->enableShadow({0, 0, 0, 255}, {2, -2});
  // Anchored at its left edge, the word stays still while the dots lengthen the text to the right.
  caption->setAnchorPoint({0, 0.5f});
  caption->setScaleY(0.9f);
}

void Loading::leave() {
  Brightwave::showInterstitialAds();
  Brightwave::hideRectangleBanner();
  NextScene1();
}

}  // namespace game
