#pragma once

#include "engine/input/touch_listener.h"
#include "engine/scene/node.h"

namespace game {

// A short rest after a tool is let go: `listener` hears nothing for `seconds` (a touch that begins
// meanwhile never reaches it, not even its moves and end). The wait runs on `owner`.
void touchStop(stage::Node& owner, stage::TouchListener& listener, double seconds);

}  // namespace game
