#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/rect.h"
#include "engine/scene/scroll_view.h"
#include "tests/support/game_fixture.h"

// The van's scrolling thumbnail panel as a child handles it: drags on the panel, taps on what shows.
namespace game::testing {

// Where a node shows in the window.
inline stage::Rect windowBox(const stage::Node& node) { return stage::ScrollView::worldBox(node); }

// The panel's scroll view.
inline stage::ScrollView* vanScroll(GameFixture& game) {
  stage::ScrollView* view = game.findFirst<stage::ScrollView>();
  EXPECT_NE(view, nullptr) << "no scrolling panel on screen";
  return view;
}

// True when the thumbnail's middle lies in the view, clear of its edges by a quarter of the thumbnail.
inline bool wellInView(GameFixture& game, const stage::Node& thumbnail) {
  const stage::Rect view = windowBox(*vanScroll(game));
  const stage::Rect box = windowBox(thumbnail);
  const float margin = box.size.height / 4;
  return box.midY() >= view.minY() + margin && box.midY() <= view.maxY() - margin;
}

// Drags the panel up or down, from its middle, by `distance` window units (positive: up).
inline void dragPanel(GameFixture& game, float distance) {
  const stage::Rect view = windowBox(*vanScroll(game));
  const stage::Vec2 middle{view.midX(), view.midY()};
  game.drag({middle.x, middle.y - distance / 2}, {middle.x, middle.y + distance / 2}, 12);
}

// Drags the panel, a stroke of at most most of its height at a time, until the thumbnail is well in view.
inline void scrollIntoView(GameFixture& game, const stage::Node& thumbnail) {
  constexpr int kMostStrokes = 8;
  for (int stroke = 0; stroke < kMostStrokes; ++stroke) {
    if (wellInView(game, thumbnail)) return;
    const stage::Rect view = windowBox(*vanScroll(game));
    const float longest = 0.8f * view.size.height;
    dragPanel(game, std::clamp(view.midY() - windowBox(thumbnail).midY(), -longest, longest));
  }
  ADD_FAILURE() << "the thumbnail never came into view";
}

}  // namespace game::testing
