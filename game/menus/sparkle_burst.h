#pragma once

#include "engine/base/vec2.h"
#include "engine/scene/node.h"

namespace game {

// The burst that answers a chosen menu button: "PARTICLE1.mp3" and a sparkle emitter over everything
// at `position` of `layer`, gone once it has played out.
void sparkleBurst(stage::Node* layer, stage::Vec2 position);

}  // namespace game
