#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tests/support/game_fixture.h"
#include "tools/common/scene_inspector.h"

namespace game::testing {

// Where a node comes in the drawing of the running scene: a later one draws over an earlier one.
inline size_t drawingIndex(GameFixture& game, const stage::Node* node) {
  const std::vector<stage::Node*> drawn = tools::nodesInDrawingOrder(*game.director().runningScene());
  return size_t(std::find(drawn.begin(), drawn.end(), node) - drawn.begin());
}

}  // namespace game::testing
