/*
 * Plays the particle bursts that answer a choice or a finished step; completionBurst adds two
 * random sounds to sparkleBurst, so three sounds start together.
 */
#include "game/mechanics/completion_burst.h"

#include "engine/scene/particle_emitter.h"
#include "game/app/helpers.h"

namespace game {
namespace {

// Higher than the activity overlays at 100 and 1000.
constexpr int kBurstZ = 100000;

}  // namespace

void sparkleBurst(stage::Node* layer, stage::Vec2 position) {
  playSoundOnce("PARTICLE1.mp3");
  auto emitter = stage::ParticleEmitter::create("toolCompletemakeup.plist");
  layer->addChild(emitter, kBurstZ);
  emitter->setPosition(position);
  emitter->setAutoRemoveOnFinish(true);
}

void completionBurst(stage::Node* layer, stage::Vec2 position) {
  sparkleBurst(layer, position);
  particleSound();
  appriciation();
}

}  // namespace game
