#pragma once

#include "engine/scene/node.h"

namespace stage {

// The root of what the window shows; its content size is the window size.
class Scene : public Node {
 public:
  // An empty scene sized to the current engine's window.
  static RefPtr<Scene> create();
  Scene();
};

}  // namespace stage
