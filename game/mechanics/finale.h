#pragma once

#include "engine/scene/node.h"
#include "game/app/common_class.h"

namespace game {

// An activity is done: the overlay's Next button shows, a cheer plays and stars fall over the screen from
// the window's centre of `layer`, which holds them until they have played out.
void celebrate(stage::Node* layer, CommonClass* overlay);

}  // namespace game
