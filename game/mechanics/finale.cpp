/*
 * Ends an activity: the overlay offers Next, a cheer plays, and a star emitter at the window's
 * centre removes itself when finished. The overlay is used unchecked, so it must not be null.
 */
#include "game/mechanics/finale.h"

#include "engine/platform/engine.h"
#include "engine/scene/particle_emitter.h"
#include "game/app/helpers.h"

namespace game {
namespace {

constexpr int kStarsZ = 100;

}  // namespace

void celebrate(stage::Node* layer, CommonClass* overlay) {
  overlay->ViewComplete();
  playSoundOnce("cheer 2.mp3");
  auto stars = stage::ParticleEmitter::create("fallingstar.plist");
  layer->addChild(stars, kStarsZ);
  const stage::Size window = stage::currentEngine().director().windowSize();
  stars->setPosition(window.width / 2, window.height / 2);
  stars->setAutoRemoveOnFinish(true);
}

}  // namespace game
