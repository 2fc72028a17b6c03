#pragma once

#include "engine/base/vec2.h"
#include "engine/scene/node.h"

namespace game {

// "PARTICLE1.mp3" and a sparkle emitter over everything at `position` of `layer`, gone once it has
// played out: what answers a chosen menu button, and one half of a finished step's burst.
void sparkleBurst(stage::Node* layer, stage::Vec2 position);

// A finished step: the sparkle, then a sparkle sound and spoken praise.
void completionBurst(stage::Node* layer, stage::Vec2 position);

}  // namespace game
