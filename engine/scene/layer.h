#pragma once

#include "engine/scene/node.h"

namespace stage {

// A screen-sized node: its content size is the window size and its position places its bottom-left
// corner, so a layer at (0, 0) scales and rotates about the window centre.
class Layer : public Node {
 public:
  // An empty layer sized to the current engine's window.
  static RefPtr<Layer> create();
  Layer();
};

}  // namespace stage
